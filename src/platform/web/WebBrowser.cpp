#include "platform/web/WebBrowser.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "platform/os/OpenUrl.h"

namespace web {

namespace {

constexpr char kFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// Where the engine looks for a file, in its own order: a folder its variable names, else the
// folder of the Qt installation, else the program's folder.
bool found(const char* variable, QLibraryInfo::LibraryPath qtFolder, const QString& sub,
           const QString& file, bool variableOnly) {
    const QString given = qEnvironmentVariable(variable);
    if (!given.isEmpty()) {
        const QFileInfo f(variableOnly ? given + u'/' + file : given);
        if (f.exists() || variableOnly) return f.exists();
    }
    for (const QString& folder :
         {QLibraryInfo::path(qtFolder) + sub, QCoreApplication::applicationDirPath()}) {
        if (QFileInfo::exists(folder + u'/' + file)) return true;
    }
    return false;
}

}  // namespace

void prepareProcess() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void startEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    // The engine takes its Chromium switches from the environment once, as it starts. As root
    // it refuses to start with its sandbox, so the switch that turns it off is put there for
    // that moment only: no process the program starts later (a helper, the desktop's browser,
    // another program's engine) inherits it. What the user set himself stays as it was.
    const bool had = qEnvironmentVariableIsSet(kFlags);
    const QByteArray flags = qgetenv(kFlags);
    if (::geteuid() == 0 && !flags.contains("--no-sandbox"))
        qputenv(kFlags, flags.isEmpty() ? QByteArray("--no-sandbox") : flags + " --no-sandbox");
    // The default profile starts the engine, which reads the switches now.
    QWebEngineProfile::defaultProfile();
    if (had)
        qputenv(kFlags, flags);
    else
        qunsetenv(kFlags);
}

QString engineProblem() {
    // A folder named in the variable is the only place the engine takes its resources from; a
    // helper program named there that does not exist is passed over for the usual one.
    if (!found("QTWEBENGINE_RESOURCES_PATH", QLibraryInfo::DataPath, QStringLiteral("/resources"),
               QStringLiteral("qtwebengine_resources.pak"), true))
        return QStringLiteral(
            "웹 화면 구성 요소(Qt WebEngine)의 리소스 파일(qtwebengine_resources.pak)이 "
            "설치되어 있지 않습니다.");
    if (!found("QTWEBENGINE_PROCESS_PATH", QLibraryInfo::LibraryExecutablesPath, QString(),
               QStringLiteral("QtWebEngineProcess"), false))
        return QStringLiteral(
            "웹 화면 구성 요소(Qt WebEngine)의 실행 파일(QtWebEngineProcess)이 설치되어 있지 "
            "않습니다.");
    return QString();
}

Browser::Browser(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void Browser::navigate(const QUrl& page) {
    page_ = page;
    if (linkBox_) {
        showLink(problem_);
        return;
    }
    if (!view_) {
        if (const QString why = engineProblem(); !why.isEmpty()) {
            showLink(why);
            return;
        }
        startEngine();
        view_ = new QWebEngineView(this);
        view_->setObjectName(QStringLiteral("view"));
        layout()->addWidget(view_);
        // A page the engine cannot reach is its own error page; a renderer that died leaves
        // nothing to show, so the page becomes a link.
        connect(view_, &QWebEngineView::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status == QWebEnginePage::NormalTerminationStatus) return;
                    showLink(QStringLiteral("웹 화면을 그리는 프로세스가 비정상 종료되었습니다."));
                });
    }
    view_->load(page);
}

void Browser::showLink(const QString& why) {
    problem_ = why;
    if (!linkBox_) {
        if (view_) {
            view_->hide();
            view_->deleteLater();
            view_ = nullptr;
        }
        linkBox_ = new QTextBrowser(this);
        linkBox_->setObjectName(QStringLiteral("linkBox"));
        linkBox_->setOpenLinks(false);
        connect(linkBox_, &QTextBrowser::anchorClicked, this,
                [](const QUrl& u) { os::openUrl(u); });
        layout()->addWidget(linkBox_);
    }
    const QString link = page_.toString().toHtmlEscaped();
    linkBox_->setHtml(
        QStringLiteral("<p>이 창에서 웹 페이지를 보여 드릴 수 없습니다.</p><p>%1</p>"
                       "<p>아래 주소를 누르면 기본 웹 브라우저에서 페이지가 열립니다.</p>"
                       "<p><a href=\"%2\">%2</a></p>")
            .arg(why.toHtmlEscaped(), link));
}

}  // namespace web
