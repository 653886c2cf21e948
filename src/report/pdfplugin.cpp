#include "report/pdfplugin.h"

#include <QGuiApplication>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "report/pdflayout.h"

namespace {

// Qt's messages while it works ("XDG_RUNTIME_DIR not set", a missing font): worth reading when
// the PDF could not be made, noise on the terminal when it was.
std::string& QtMessages()
{
    static std::string messages;
    return messages;
}

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QtMessages() += (QtMessages().empty() ? "" : "; ") + message.toStdString();
}

struct Gui {
    Gui()
    {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr)
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        previousHandler = qInstallMessageHandler(KeepMessage);
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    ~Gui()
    {
        application.reset();
        qInstallMessageHandler(previousHandler);
    }
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    QtMessageHandler previousHandler = nullptr;
    int argc = 1;
    char name[8] = "prm-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
};

std::unique_ptr<Gui>& TheGui()
{
    static std::unique_ptr<Gui> gui;
    return gui;
}

char* Copied(const char* bytes, std::size_t size)
{
    char* copy = static_cast<char*>(std::malloc(size + 1));
    if (copy != nullptr) {
        std::memcpy(copy, bytes, size);
        copy[size] = '\0';
    }
    return copy;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int prm_pdf_from_html_v1(const char* html, std::size_t htmlSize,
                                                                 const char* creator, char** pdf,
                                                                 std::size_t* pdfSize, char** error)
{
    QtMessages().clear();
    if (!TheGui())
        TheGui() = std::make_unique<Gui>();
    const QByteArray bytes = prm::report::PdfFromHtml(std::string(html, htmlSize), creator);
    if (bytes.isEmpty()) {
        const std::string message = "не удалось построить отчет в формате PDF"
                                    + (QtMessages().empty() ? std::string() : " (Qt: " + QtMessages() + ")");
        *error = Copied(message.data(), message.size());
        return 0;
    }
    *pdf = Copied(bytes.constData(), std::size_t(bytes.size()));
    *pdfSize = std::size_t(bytes.size());
    if (*pdf == nullptr) {
        const std::string message = "не хватило памяти для отчета в формате PDF";
        *error = Copied(message.data(), message.size());
        return 0;
    }
    return 1;
}

__attribute__((visibility("default"))) void prm_pdf_free(char* bytes) { std::free(bytes); }

__attribute__((visibility("default"))) void prm_pdf_finish() { TheGui().reset(); }
}
