#pragma once

// The five panes of the preference window: General (appearance, size of new canvases), Colour
// Picker, Layout (where each panel of the document window goes), Rendering (smoothing of the
// canvas) and Clipboard (the copied image).

#include "app/shell/preferences/HVBasePreferencePane.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QComboBox;

class PreferencePaneGeneral : public HVBasePreferencePane {
public:
    QString name() const override;
    QIcon icon() const override;
    void nibDidLoad() override;
    QComboBox* appearancePopupButton() const { return m_appearancePopupButton; }
    QComboBox* sizeSuggestionsPopupButton() const { return m_sizeSuggestionsPopupButton; }
    void sizeSuggestionsPopupChanged();

protected:
    QWidget* buildContentView() override;

private:
    QComboBox* m_appearancePopupButton = nullptr;
    QComboBox* m_sizeSuggestionsPopupButton = nullptr;
};

class PreferencePaneColorPicker : public HVBasePreferencePane {
public:
    QString name() const override;
    QIcon icon() const override;

protected:
    QWidget* buildContentView() override;
};

class PreferencePaneLayout : public HVBasePreferencePane {
public:
    QString name() const override;
    QIcon icon() const override;
    void setDefaultPreferences() override;

protected:
    QWidget* buildContentView() override;
};

class PreferencePaneRendering : public HVBasePreferencePane {
public:
    // Whether the canvas's drawing device takes textures with that many samples per pixel
    // (the CPU device unless a test answers instead).
    using SampleCountSupport = std::function<bool(std::uint32_t sampleCount)>;
    static void setSampleCountSupportForTesting(SampleCountSupport support);

    QString name() const override;
    QIcon icon() const override;
    void nibDidLoad() override;
    QComboBox* nonRetinaAAModePopup() const { return m_nonRetinaAAModePopup; }
    QComboBox* retinaAAModePopup() const { return m_retinaAAModePopup; }

protected:
    QWidget* buildContentView() override;

private:
    QComboBox* m_nonRetinaAAModePopup = nullptr;
    QComboBox* m_retinaAAModePopup = nullptr;
};

class PreferencePaneClipboard : public HVBasePreferencePane {
public:
    QString name() const override;
    QIcon icon() const override;

protected:
    QWidget* buildContentView() override;
};

// A pane by its class name; null for a name that is no pane.
std::unique_ptr<HVBasePreferencePane> makePreferencePaneWithClass(const std::string& className);

// A stored integer setting, or fallback when the stored value is missing, of another kind or
// outside minimum..maximum.
std::int64_t preferenceIntegerInRange(const char* key, std::int64_t minimum, std::int64_t maximum, std::int64_t fallback);
