#pragma once
// An attachment held by another process, as the main program signed in on a data file holds it
// (or a server serving it to a client): the test program starts itself again, the child attaches
// to the database name and keeps the attachment until it is told to end.

#include <QProcess>
#include <QString>

namespace testsupport {

class HeldAttachment {
  public:
    // Starts the child and waits until it is attached; attached() false when it could not be.
    explicit HeldAttachment(const QString& databaseName);
    // Tells the child to detach and waits for it.
    ~HeldAttachment();
    HeldAttachment(const HeldAttachment&) = delete;
    HeldAttachment& operator=(const HeldAttachment&) = delete;

    bool attached() const { return attached_; }
    // What the child printed (its error, where it could not attach).
    QString output() const { return output_; }
    // Detaches now.
    void end();

  private:
    QProcess child_;
    bool attached_ = false;
    QString output_;
};

// In the child: holds the attachment the environment names and returns the exit code; -1 when
// this process is no such child.
int holdAttachmentIfAsked();

}  // namespace testsupport
