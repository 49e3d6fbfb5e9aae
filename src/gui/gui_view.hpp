#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <memory>
#include <string>

#include "ui/view.hpp"

namespace orv {

class MainWindow;
class Station;

// The program's message window (Form36): 418 × 73, sky blue, on top, the text in bold
// and one OK button across the bottom. One window serves every message.
class MessageDialog final : public QDialog {
public:
    MessageDialog();
    void show(const std::string& title, const std::string& text);

private:
    QPlainTextEdit* text_;
};

// The help pages in a window of the program's own: no desktop browser is needed, and
// links out of the pages go to the desktop's.
class HelpWindow final : public QDialog {
public:
    explicit HelpWindow(QWidget* parent);
    void showPage(const QString& path);
    QTextBrowser& browser() { return *browser_; }

private:
    QTextBrowser* browser_;
};

// The view of the desktop: the program's message window, the platform's boxes, the help
// pages, the about window and the frequency memory window.
class GuiView final : public View {
public:
    // The folder of the help pages (where the program is installed, or the source tree's).
    explicit GuiView(std::string helpFolder) : helpFolder_(std::move(helpFolder)) {}
    void attach(Station& station, MainWindow& window);

    void openMessageWindow(const std::string& title, const std::string& text) override;
    void replaceMessageWindow(const std::string& title, const std::string& text) override;
    void showStandardBox(BoxIcon icon, const std::string& text) override;
    void beep(int frequencyHz, int durationMs) override;
    void setFocus(const std::string& control) override;
    void openHelp(const std::string& file, int context) override;
    void openFrequencyMemory() override;
    void openAbout() override;

    MessageDialog& messages() { return messages_; }
    // The help window, once opened.
    HelpWindow* help() { return help_.get(); }

private:
    std::string helpFolder_;
    std::unique_ptr<HelpWindow> help_;
    Station* station_ = nullptr;
    MainWindow* window_ = nullptr;
    MessageDialog messages_;
};

// The HF frequency memory window (Form52): twelve memories, each with its Select button,
// OK, Cancel and Help.
class FrequencyDialog final : public QDialog {
public:
    FrequencyDialog(Station& station, QWidget* parent);
};

}  // namespace orv
