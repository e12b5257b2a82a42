/*
 * Fills a fixed-size box with the program title, the user's name, memory figures and an IPv4
 * address. The aboutbox functions form a small pipeline: the system's memory text is parsed into a
 * MemoryStatus, and separate functions turn that into the displayed lines. The dialog's
 * constructor creates the labels and then calls FormCreate, which reads everything once, so the
 * figures do not change while the box is open.
 */
#include "shell/main/info.h"

#include <QApplication>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

#include "common/data/SettingValue.h"
#include "common/program/UserIni.h"

Tinfo_f* info_f = nullptr;

namespace aboutbox {

MemoryStatus parseMeminfo(const QByteArray& text) {
    MemoryStatus m;
    quint64 freeKb = 0;
    bool haveAvailable = false;
    for (const QByteArray& line : text.split('\n')) {
        // Collapsing the padding makes the split dependable: "MemTotal:   8000 kB" yields
        // "MemTotal:", "8000" and "kB". A value that is not a number counts as 0.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        const quint64 kb = parts[1].toULongLong();
        if (parts[0] == "MemTotal:") m.totalBytes = kb * 1024;
        if (parts[0] == "MemFree:") freeKb = kb;
        if (parts[0] == "MemAvailable:") {
            m.availableBytes = kb * 1024;
            // A separate flag, because a reported value of 0 is a real figure and must not trigger
            // the fallback to free memory.
            haveAvailable = true;
        }
    }
    // Old kernels have no MemAvailable: the free memory is the nearest figure then.
    if (!haveAvailable) m.availableBytes = freeKb * 1024;
    // Without this limit the unsigned subtraction below could wrap round to a huge number.
    if (m.availableBytes > m.totalBytes) m.availableBytes = m.totalBytes;
    // An unknown total leaves the load at 0 instead of dividing by zero. With 8000 kB in total and
    // 6000 available the result is 25.
    if (m.totalBytes > 0)
        m.loadPercent = static_cast<int>(std::llround(
            100.0 * static_cast<double>(m.totalBytes - m.availableBytes) / m.totalBytes));
    return m;
}

MemoryStatus readMemoryStatus() {
    QFile f(QStringLiteral("/proc/meminfo"));
    // An unreadable file gives all zeros, so the memory lines then appear without a number before
    // KB.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return parseMeminfo(f.readAll());
}

// 1536 bytes give (1536 + 512) / 1024 = 2; anything under 512 bytes gives an empty string.
QString kilobytes(quint64 bytes) {
    // Whole kilobytes, a half rounded up, as a number format without forced digits writes them.
    const quint64 kb = (bytes + 512) / 1024;
    if (kb == 0) return {};
    QString digits = QString::number(kb);
    // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567 and
    // then 1,234,567. Stopping above 0 prevents a leading comma in 123.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    return digits;
}

QString totalMemoryText(const MemoryStatus& m) {
    return QStringLiteral("Window에서 사용가능한 총 메모리 : ") + kilobytes(m.totalBytes) +
           QStringLiteral(" KB");
}

QString freeMemoryText(const MemoryStatus& m) {
    return QStringLiteral("현재 사용가능한 메모리 : ") + kilobytes(m.availableBytes) +
           QStringLiteral(" KB");
}

QString memoryLoadText(const MemoryStatus& m) {
    return QStringLiteral("메모리 사용율 : ") + QString::number(m.loadPercent) +
           QStringLiteral(" %");
}

// Only IPv4 addresses count, in the order the system lists them; with none at all the result is
// empty.
QString localAddress() {
    QString loopback;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol) continue;
        if (a.isLoopback()) {
            if (loopback.isEmpty()) loopback = a.toString();
            continue;
        }
        return a.toString();
    }
    return loopback;
}

}  // namespace aboutbox

Tinfo_f::Tinfo_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("info_f"));
    info_f = this;
    setFixedSize(596, 256);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto label = [this](const char* name, int x, int y, int w) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, w, 20);
        return l;
    };
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 128, 256);
    Image1->setStyleSheet(QStringLiteral("background: #1c3558;"));
    Label8 = label("Label8", 150, 24, 420);
    QFont big = Label8->font();
    big.setPixelSize(18);
    big.setBold(true);
    Label8->setFont(big);
    // Overrides the 20 pixels set by the helper, to make room for the larger bold font.
    Label8->setFixedHeight(26);
    Label2 = label("Label2", 150, 70, 70);
    Label4 = label("Label4", 220, 70, 350);
    Label6 = label("Label6", 150, 104, 430);
    Label7 = label("Label7", 150, 128, 430);
    Label5 = label("Label5", 150, 152, 430);
    lab_ip = label("lab_ip", 150, 184, 430);
    lab_ip->setStyleSheet(QStringLiteral("color: red;"));
    btn_ok = new QPushButton(QStringLiteral("확인[^X]"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(476, 214, 100, 28);
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Must stay last, since it writes into the labels created above.
    FormCreate();
}

Tinfo_f::~Tinfo_f() {
    if (info_f == this) info_f = nullptr;
}

QString Tinfo_f::picturePath() {
    return userini::home() + QStringLiteral("/image/quorvan_info.jpg");
}

void Tinfo_f::FormCreate() {
    const QString title = QApplication::applicationDisplayName();
    setWindowTitle(title);
    Label8->setText(title);
    // A missing picture leaves its place empty; the box is still of use without it.
    const QPixmap picture(picturePath());
    // Scaled without keeping proportions, so the picture fills the 128 x 256 strip exactly.
    if (!picture.isNull()) Image1->setPixmap(picture.scaled(128, 256));
    Label2->setText(QStringLiteral("사용자 : "));
    Label4->setText(settingOrEmpty(QStringLiteral("my_name")));
    const aboutbox::MemoryStatus m = aboutbox::readMemoryStatus();
    Label6->setText(aboutbox::totalMemoryText(m));
    Label7->setText(aboutbox::freeMemoryText(m));
    Label5->setText(aboutbox::memoryLoadText(m));
    lab_ip->setText(QStringLiteral("현재 사용자 IP : ") + aboutbox::localAddress());
}
