/*
 * Lets the user pick a folder by volume, by typing or by browsing. The text of dlb_list is the
 * only source of the answer; the drive box just fills it or follows it.
 */
#include "shell/datatools/BackupFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

TBackupFolder::TBackupFolder(QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    dcb_list = new QComboBox(this);
    dcb_list->setObjectName(QStringLiteral("dcb_list"));
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && !s.isReadOnly()) dcb_list->addItem(s.rootPath());
    auto* h = new QHBoxLayout;
    dlb_list = new QLineEdit(this);
    dlb_list->setObjectName(QStringLiteral("dlb_list"));
    btn_browse = new QPushButton(QStringLiteral("..."), this);
    btn_browse->setObjectName(QStringLiteral("btn_browse"));
    btn_browse->setFixedWidth(32);
    h->addWidget(dlb_list);
    h->addWidget(btn_browse);
    v->addWidget(dcb_list);
    v->addLayout(h);
    // activated fires only on the user's choice, so setCurrentIndex in setFolder doesn't overwrite
    // the folder with the volume's root.
    connect(dcb_list, &QComboBox::activated, this,
            [this](int i) { dlb_list->setText(dcb_list->itemText(i)); });
    connect(btn_browse, &QPushButton::clicked, this, [this] {
        const QString d =
            QFileDialog::getExistingDirectory(this, QStringLiteral("데이터 백업할 위치"), folder());
        // A cancelled dialog returns an empty text, and the old folder stays.
        if (!d.isEmpty()) setFolder(d);
    });
}

QString TBackupFolder::folder() const {
    return QDir::cleanPath(dlb_list->text().trimmed());
}

void TBackupFolder::setFolder(const QString& path) {
    dlb_list->setText(QDir::toNativeSeparators(path));
    // A folder that doesn't exist yet has no volume to look up, so the root path's volume is taken
    // instead.
    const QString root = QStorageInfo(QDir(path).exists() ? path : QDir::rootPath()).rootPath();
    const int i = dcb_list->findText(root);
    // A volume left out of the list, such as a read-only one, leaves the drive box unchanged.
    if (i >= 0) dcb_list->setCurrentIndex(i);
}
