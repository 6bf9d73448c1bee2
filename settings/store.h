// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

namespace tombola::settings {

// Values a window keeps for the next time it opens, in an INI file of its
// own in the program's data folder. Qt writes the whole file anew and puts
// it in the old one's place, so an interrupted write leaves the old values
// or the new, never half of them.
class Store
{
public:
    explicit Store(const QString &file) : m_settings(file, QSettings::IniFormat) {}

    bool contains(const QString &key) const { return m_settings.contains(key); }
    QVariant value(const QString &key, const QVariant &fallback = {}) const
    {
        return m_settings.value(key, fallback);
    }
    void setValue(const QString &key, const QVariant &value) { m_settings.setValue(key, value); }
    void remove(const QString &key) { m_settings.remove(key); }
    // Writes the values out; false when the file could not be read or
    // written.
    bool save()
    {
        m_settings.sync();
        return m_settings.status() == QSettings::NoError;
    }

private:
    QSettings m_settings;
};

} // namespace tombola::settings
