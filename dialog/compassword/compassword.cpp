/*
 * Collects a four-digit number from on-screen keys and shows one filled mark for each digit
 * entered. m_count and m_value change together with each key or delete. The fourth digit starts a
 * short delay, after which inputFinished reports the number. The entry stays in place after that
 * until clearInput or the delete key changes it.
 */
#include "dialog/compassword/compassword.h"

#include "ui_passwordform.h"

#include <QTimer>

namespace {

const int ReportDelayMSecs = 200;
const char FilledMark[] = ":/image/04_password_1.png";
const char EmptyMark[] = ":/image/04_password_2.png";

} // namespace

ComPassWord::ComPassWord(QRect rect, bool flag, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_PassWordForm)
{
    Q_UNUSED(flag)
    m_form->setupUi(this);
    // The size of this list is also the number of digits required, and its order is the order in
    // which the marks fill.
    m_marks = {m_form->num0, m_form->num1, m_form->num2, m_form->num3};

    const QList<KxDisLabel *> keys = {m_form->btnNum0, m_form->btnNum1, m_form->btnNum2, m_form->btnNum3,
                                      m_form->btnNum4, m_form->btnNum5, m_form->btnNum6, m_form->btnNum7,
                                      m_form->btnNum8, m_form->btnNum9};
    for (KxDisLabel *key : keys)
        connect(key, SIGNAL(released()), this, SLOT(clickNumBtn()));
    connect(m_form->deleteBtn, SIGNAL(btnClicked(QString)), this, SLOT(clickDeleteBtn()));
    connect(m_form->background, SIGNAL(releaseMask(QPoint)), this, SIGNAL(exit()));

    m_delayTimer = new QTimer(this);
    connect(m_delayTimer, SIGNAL(timeout()), this, SLOT(delaySendFinished()));
    setGeometry(rect);
}

ComPassWord::~ComPassWord()
{
    delete m_form;
}

void ComPassWord::setMessage(QString msg)
{
    m_form->tip->setText(msg);
}

void ComPassWord::clearInput()
{
    // Stops a report still waiting, which would otherwise send the value 0 set below.
    m_delayTimer->stop();
    m_count = 0;
    m_value = 0;
    updateDispaly(0);
}

void ComPassWord::updateDispaly(int count)
{
    if (count > m_marks.size())
        return;
    for (int i = 0; i < m_marks.size(); ++i)
        m_marks.at(i)->setIcon(QLatin1String(i < count ? FilledMark : EmptyMark));
}

void ComPassWord::clickNumBtn()
{
    // Further digits are ignored once the entry is full, both during the delay and after the
    // report.
    if (m_count == m_marks.size())
        return;
    // The count is kept apart from the value because leading zeros leave no trace in a number: 0,
    // 0, 4, 2 gives the value 42 with a count of 4.
    ++m_count;
    updateDispaly(m_count);
    if (auto *key = qobject_cast<KxDisLabel *>(sender()))
        m_value = m_value * 10 + key->text().toInt();
    if (m_count == m_marks.size())
        m_delayTimer->start(ReportDelayMSecs);
}

void ComPassWord::clickDeleteBtn()
{
    if (m_count <= 0)
        return;
    // The PIN is no longer complete: no report of the shorter entry.
    m_delayTimer->stop();
    --m_count;
    // Integer division drops the last digit: 123 becomes 12.
    m_value /= 10;
    updateDispaly(m_count);
}

void ComPassWord::delaySendFinished()
{
    // The timer repeats; without this stop the same number would be reported every 200 ms.
    m_delayTimer->stop();
    emit inputFinished(m_value);
}

void ComPassWord::btnClicked(QString id)
{
    if (id == QLatin1String("ID_Back"))
        emit exit();
}
