// The images the library names but the host owns and draws as labelled
// faces at start (hostimages.qrc holds those the host keeps as files).

#include "host.h"

#include <QColor>
#include <QSize>

namespace host {

namespace {

struct HostImage
{
    const char *path;
    QSize size;
    QColor face;
    const char *label;
};

const QColor Yes(47, 125, 74);
const QColor No(154, 59, 59);
const QColor Picture(28, 52, 92);

const HostImage images[] = {
    // The strip dialog's small buttons.
    {":/image/07_yes_small_btn_n.png", {64, 48}, Yes, "OK"},
    {":/image/07_yes_small_btn_d.png", {64, 48}, Yes.darker(140), "OK"},
    {":/image/07_no_small_btn_n.png", {64, 48}, No, "X"},
    {":/image/07_no_small_btn_d.png", {64, 48}, No.darker(140), "X"},
    // The CAN prompt's pictures.
    {":/image/pop1.png", {600, 340}, Picture, "CAN picture 1"},
    {":/image/pop2.png", {600, 340}, Picture, "CAN picture 2"},
    {":/image/pop3.png", {600, 340}, Picture, "CAN picture 3"},
    // The phone chooser's mark of the connected phone.
    {":/images/06_wifi_aa", {56, 56}, Yes, "AA"},
};

} // namespace

void supplyHostImages()
{
    for (const HostImage &image : images)
        supplyImage(QLatin1String(image.path), image.size, image.face, QLatin1String(image.label));
}

} // namespace host
