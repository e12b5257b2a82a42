#pragma once
#include <QString>
#include <functional>

class Tdbmdl_f;

// True when the Hiworks link settings (domain, identifier, link key) are all filled in. When
// one is missing the user is told (with `text`, or the main menu's tax-invoice text when it is
// empty) and, on Yes, the Hiworks settings form opens through openSettings; the answer is false
// then too, even when the form completed them, so that the caller's issue stops and is started
// again.
bool UserInfo_Check(Tdbmdl_f* dm, const std::function<void()>& openSettings,
                    const QString& text = QString());
