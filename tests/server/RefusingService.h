#pragma once
// The electronic service of the server tests that issue at once from two users: it refuses every
// third invoice it is handed, and a message handler takes the messages of both users' threads.

#include <QByteArray>
#include <QMutex>
#include <QStringList>

#include "platform/einvoice/HiworksBillApi.h"
#include "platform/ui/MessageBox.h"

// Takes the messages of both users' threads.
class QuietHandler : public ui::Handler {
  public:
    ui::Answer message(ui::MessageKind, const QString& text, const QString&) override {
        QMutexLocker lock(&mutex);
        texts << text;
        return ui::Answer::Ok;
    }
    int modal(QDialog*) override { return 0; }
    QMutex mutex;
    QStringList texts;
};

// Refuses every third invoice it is handed.
class EveryThirdRefused : public einvoice::HiworksStandIn {
  public:
    QByteArray HiworksBillAPI_LaunchOutV2(const QByteArray& document, const QByteArray& domain,
                                          const QByteArray& linkKey, const QByteArray& userid,
                                          const QByteArray& partnerNo) override {
        HiworksStandIn::HiworksBillAPI_LaunchOutV2(document, domain, linkKey, userid, partnerNo);
        return ++n % 3 == 0 ? QByteArray("9999 refused") : QByteArray("0000");
    }
    int n = 0;
};
