#pragma once
// The browser control of the windows that show a web page inside the program: Qt's web engine,
// or, where the engine cannot start on this machine, the page's address as a link for the
// desktop's browser with the reason in Korean. The engine starts only when a page is asked for.

#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QWebEngineView;

namespace web {

// Called in main() before the application object exists: the engine shares its drawing
// contexts with the widgets.
void prepareProcess();

// Starts the engine, once, before its first view: its Chromium runs without its sandbox where
// the process is root (it refuses to start otherwise), a switch given to the engine alone and
// never left in the environment that the program's child processes inherit. Browser calls it.
void startEngine();

// Why the engine cannot start here, in Korean; empty where it can. The engine ends the process
// when its helper program or its resources are missing, so they are looked for first.
QString engineProblem();

class Browser : public QWidget {
    Q_OBJECT
  public:
    explicit Browser(QWidget* parent = nullptr);

    // Shows the page: in the engine, or as a link where the engine cannot show it.
    void navigate(const QUrl& page);
    QUrl page() const { return page_; }

    // The engine's view; null until a page is shown and wherever the page is a link instead.
    QWebEngineView* view() const { return view_; }
    // The box with the link; null while the engine shows the page.
    QTextBrowser* linkBox() const { return linkBox_; }
    // Why the page is a link, empty while the engine shows it.
    QString problem() const { return problem_; }

  private:
    void showLink(const QString& why);

    QUrl page_;
    QWebEngineView* view_ = nullptr;
    QTextBrowser* linkBox_ = nullptr;
    QString problem_;
};

}  // namespace web
