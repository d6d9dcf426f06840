#pragma once

// One pending colour request to the desktop portal: it listens for the Response signal of the
// portal's request object and hands the answer on once, then deletes itself. A QObject with a
// slot, because D-Bus signals reach only slots.

#include "app/color/ColorPickerScreenColorPortal.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class ColorPickerScreenColorPortalRequest : public QObject {
    Q_OBJECT

public:
    explicit ColorPickerScreenColorPortalRequest(ColorPickerScreenColorPortal::Answer answer);

    // Subscribes to the request object at `path` (again, for a portal that answered another path).
    bool listenAt(const QString& path);
    const QString& path() const { return m_path; }
    // Hands on (response, results) unless an answer went already.
    void finish(uint response, const QVariantMap& results);

public slots:
    void response(uint response, const QVariantMap& results);

private:
    void stopListening();

    ColorPickerScreenColorPortal::Answer m_answer;
    QString m_path;
    bool m_finished = false;
};
