/*
 * Keeps one normal and one pressed picture per value and offers each as a Qt property of its own,
 * so that they can be set by name. The numbered accessors all funnel into four indexed methods,
 * which work on two arrays sharing the value as index. Touches reach the button through the hooks
 * of KxTouchWidget, and the result leaves through the clicked signal. The value, the total and the
 * two flags are plain members with defaults, so the setters can be called in any order.
 */
#ifndef KXMULTIPLEBUTTON_H
#define KXMULTIPLEBUTTON_H

#include "record/standinonly.h"

#include "widgets/kximage.h"
#include "widgets/kxtouchwidget.h"

// Button with one image pair per value (values 0 to 6). A tap steps the
// value to the next one, wrapping at the total, when auto change is on, and
// then reports clicked(button id, value); with auto change off a tap keeps
// the value and still reports it. setCurrentValue reports nothing.
class KxMultipleButton : public KxTouchWidget
{
    Q_OBJECT
    Q_PROPERTY(int buttonId READ buttonId WRITE setButtonId)
    Q_PROPERTY(int totalValue READ totalValue WRITE setTotalValue)
    Q_PROPERTY(int currentValue READ currentValue WRITE setCurrentValue)
    Q_PROPERTY(bool autoChange READ autoChange WRITE setAutoChange)
    Q_PROPERTY(bool disableState READ disableState WRITE setDisableState)
    Q_PROPERTY(QString currentImage READ currentImage)
    Q_PROPERTY(QString normalImage0 READ normalImage0 WRITE setNormalImage0)
    Q_PROPERTY(QString normalImage1 READ normalImage1 WRITE setNormalImage1)
    Q_PROPERTY(QString normalImage2 READ normalImage2 WRITE setNormalImage2)
    Q_PROPERTY(QString normalImage3 READ normalImage3 WRITE setNormalImage3)
    Q_PROPERTY(QString normalImage4 READ normalImage4 WRITE setNormalImage4)
    Q_PROPERTY(QString normalImage5 READ normalImage5 WRITE setNormalImage5)
    Q_PROPERTY(QString normalImage6 READ normalImage6 WRITE setNormalImage6)
    Q_PROPERTY(QString pressImage0 READ pressImage0 WRITE setPressImage0)
    Q_PROPERTY(QString pressImage1 READ pressImage1 WRITE setPressImage1)
    Q_PROPERTY(QString pressImage2 READ pressImage2 WRITE setPressImage2)
    Q_PROPERTY(QString pressImage3 READ pressImage3 WRITE setPressImage3)
    Q_PROPERTY(QString pressImage4 READ pressImage4 WRITE setPressImage4)
    Q_PROPERTY(QString pressImage5 READ pressImage5 WRITE setPressImage5)
    Q_PROPERTY(QString pressImage6 READ pressImage6 WRITE setPressImage6)

public:
    // Sizes both image arrays, which makes 0 to 6 the valid indexes. The numbered properties and
    // accessors are written out by hand, so a larger count also needs new ones of those.
    PK_STANDIN_ONLY static const int ValueCount = 7;

    explicit KxMultipleButton(QWidget *parent = nullptr);

    // Stores the id without a repaint; it serves to tell buttons apart in clicked.
    void setButtonId(int id) { m_id = id; }
    PK_STANDIN_ONLY int buttonId() const { return m_id; }
    // Number of values a tap cycles through (1 to 7).
    void setTotalValue(int total);
    PK_STANDIN_ONLY int totalValue() const { return m_total; }
    // Shows the value's images; values outside 0 to 6 are ignored.
    void setCurrentValue(int value);
    int currentValue() const { return m_value; }
    // Stores the flag only: neither the value nor the picture changes by this call.
    void setAutoChange(bool on) { m_autoChange = on; }
    PK_STANDIN_ONLY bool autoChange() const { return m_autoChange; }
    // The state lives in m_disabled, apart from QWidget's enabled property: disableState() reads
    // this flag, not isEnabled().
    void setDisableState(bool disabled);
    PK_STANDIN_ONLY bool disableState() const { return m_disabled; }

    // The numbered setters below all end here with a constant index, so a change to how a path is
    // stored reaches every normal image property.
    PK_STANDIN_ONLY void setNormalImage(int value, const QString &path);
    PK_STANDIN_ONLY void setPressImage(int value, const QString &path);
    PK_STANDIN_ONLY QString normalImage(int value) const;
    PK_STANDIN_ONLY QString pressImage(int value) const;
    PK_STANDIN_ONLY QString currentImage() const;

    // The WRITE function of a property is called with the new value alone and has no room for an
    // index, hence one setter per image. Setting the property "normalImage3" runs
    // setNormalImage3(path), which is setNormalImage(3, path).
    void setNormalImage0(const QString &path) { setNormalImage(0, path); }
    void setNormalImage1(const QString &path) { setNormalImage(1, path); }
    void setNormalImage2(const QString &path) { setNormalImage(2, path); }
    void setNormalImage3(const QString &path) { setNormalImage(3, path); }
    void setNormalImage4(const QString &path) { setNormalImage(4, path); }
    void setNormalImage5(const QString &path) { setNormalImage(5, path); }
    void setNormalImage6(const QString &path) { setNormalImage(6, path); }
    void setPressImage0(const QString &path) { setPressImage(0, path); }
    void setPressImage1(const QString &path) { setPressImage(1, path); }
    void setPressImage2(const QString &path) { setPressImage(2, path); }
    void setPressImage3(const QString &path) { setPressImage(3, path); }
    void setPressImage4(const QString &path) { setPressImage(4, path); }
    void setPressImage5(const QString &path) { setPressImage(5, path); }
    void setPressImage6(const QString &path) { setPressImage(6, path); }
    PK_STANDIN_ONLY QString normalImage0() const { return normalImage(0); }
    PK_STANDIN_ONLY QString normalImage1() const { return normalImage(1); }
    PK_STANDIN_ONLY QString normalImage2() const { return normalImage(2); }
    PK_STANDIN_ONLY QString normalImage3() const { return normalImage(3); }
    PK_STANDIN_ONLY QString normalImage4() const { return normalImage(4); }
    PK_STANDIN_ONLY QString normalImage5() const { return normalImage(5); }
    PK_STANDIN_ONLY QString normalImage6() const { return normalImage(6); }
    PK_STANDIN_ONLY QString pressImage0() const { return pressImage(0); }
    PK_STANDIN_ONLY QString pressImage1() const { return pressImage(1); }
    PK_STANDIN_ONLY QString pressImage2() const { return pressImage(2); }
    PK_STANDIN_ONLY QString pressImage3() const { return pressImage(3); }
    PK_STANDIN_ONLY QString pressImage4() const { return pressImage(4); }
    PK_STANDIN_ONLY QString pressImage5() const { return pressImage(5); }
    PK_STANDIN_ONLY QString pressImage6() const { return pressImage(6); }

signals:
    void clicked(int id, int value);

protected:
    // The base class answers with isEnabled() alone; the override lets the button's own state
    // decide too.
    PK_STANDIN_ONLY bool acceptsTouch() const override;
    // Also called when the finger has left the widget; inside tells a tap from a touch that slid
    // off.
    PK_STANDIN_ONLY void touchReleased(const QPoint &pos, bool inside) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Returns a reference, so it has to name an image that outlives the call, such as an element
    // of the arrays below, never a temporary.
    const KxImage &shownImage() const;

    // m_normal[3] and m_press[3] are the pair for value 3. An element is empty until its path is
    // set.
    KxImage m_normal[ValueCount];
    KxImage m_press[ValueCount];
    int m_id = 0;
    // With this default and auto change on, taps alternate between 0 and 1.
    int m_total = 2;
    // Its documented range is that of the arrays, not of m_total: value 5 may be shown while the
    // total is 2.
    int m_value = 0;
    bool m_autoChange = true;
    bool m_disabled = false;
};

#endif
