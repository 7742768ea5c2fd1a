#include "dialog/comlist/comlist.h"

#include "dialog/comdialogkit/tablelistroles.h"
#include "dialog/comlist/comlistmodel.h"

#include "widgets/kxtablelist.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char ListStyle[] =
    "QTableView::item\n{\n    outline:none;\n}\n\n"
    "QTableView:focus\n{\n    background-color:transparent;\n    outline: none;\n}\n\n"
    "QTableView\n{\n    background:transparent;\n    color:white;\n    border-top:0;\n}";

} // namespace

ComList::ComList(QString title, const QMap<QString, QImage> &data, const QRect &rect, QWidget *parent)
    : QWidget(parent)
    , m_model(nullptr)
    , m_title(title)
{
    // The geometry must be set before height() and width() are read below: a 600 x 480 rectangle
    // gives a title at least 80 high and rows of 550 x 80. A later resize does not recompute these
    // sizes.
    setGeometry(rect);
    m_model = new ComListModel(this);
    m_model->setListData(data);

    const int h = height();
    const int w = width();
    auto *layout = new QVBoxLayout(this);

    auto *label = new QLabel(m_title, this);
    label->setStyleSheet(QStringLiteral("font-size:36px;color:white;"));
    label->setAlignment(Qt::AlignVCenter);
    label->setMinimumHeight(h / 6);

    auto *list = new KxTableList(this);
    list->setStyleSheet(QLatin1String(ListStyle));
    list->setItemHeight(h / 6);
    list->setItemWidth(w - 50);
    list->setCenterFontSize(30);
    list->verticalHeader()->setMinimumSectionSize(10);
    list->setHighlightColor(QColor(255, 0, 0));

    layout->addWidget(label);
    layout->addWidget(list);
    connect(list, SIGNAL(itemClicked(QModelIndex)), this, SLOT(itemClied(QModelIndex)));
    list->setModel(m_model);
}

ComList::~ComList()
{
    // Deleting a child QObject also takes it off its parent's list, so the QWidget destructor does
    // not delete it again.
    delete m_model;
}

void ComList::setListData(const QMap<QString, QImage> &data)
{
    if (m_model)
        m_model->setListData(data);
}

QString ComList::getListTitle()
{
    return m_title;
}

void ComList::itemClied(QModelIndex index)
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || !m_model)
        return;
    // A row the model has no name for (a count set past the data) reports nothing.
    const QVariant name = index.data(tablelistroles::TextRole);
    if (!name.isValid())
        return;
    emit itemClicked(m_title, name.toString());
}
