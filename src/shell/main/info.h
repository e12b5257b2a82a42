#pragma once
// The about box: the program's title, the business it is licensed to, the machine's memory and
// its network address.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace aboutbox {

struct MemoryStatus {
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;
    int loadPercent = 0;  // share of the memory in use, whole percent
};

// From the text of /proc/meminfo (MemTotal and MemAvailable, in kB).
MemoryStatus parseMeminfo(const QByteArray& text);
MemoryStatus readMemoryStatus();

// Bytes as whole kilobytes with thousands separators; nothing at all for zero kilobytes.
QString kilobytes(quint64 bytes);

QString totalMemoryText(const MemoryStatus& m);
QString freeMemoryText(const MemoryStatus& m);
QString memoryLoadText(const MemoryStatus& m);

// The first address of this computer that is not the loopback one (the loopback one when there
// is no other).
QString localAddress();

}  // namespace aboutbox

class Tinfo_f : public QDialog {
    Q_OBJECT
  public:
    explicit Tinfo_f(QWidget* parent = nullptr);
    ~Tinfo_f() override;

    static QString picturePath();

    QLabel* Image1;
    QLabel* Label8;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label5;
    QLabel* lab_ip;
    QPushButton* btn_ok;

    void FormCreate();
};

extern Tinfo_f* info_f;
