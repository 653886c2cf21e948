#pragma once
// prm-cli's way to PDF: the plugin prmpdf.so (report/pdfplugin.h), opened only by a command that
// writes a PDF, so that Qt is loaded then and never for the others.

#include <memory>
#include <string>

namespace prm::cli {

class PdfPlugin {
public:
    // Opens the plugin beside the program (`programDir`: the build tree, a copied folder) or in
    // the installation's library folder. nullptr and why (in Russian) when neither has a usable
    // one: PDF is then not available, every other format is.
    static std::unique_ptr<PdfPlugin> Open(const std::string& programDir, std::string& error);
    // Ends Qt. The module stays loaded: Qt's libraries are not made to be unloaded.
    ~PdfPlugin();
    PdfPlugin(const PdfPlugin&) = delete;
    PdfPlugin& operator=(const PdfPlugin&) = delete;

    // A report's HTML as a PDF document. From one thread at a time.
    bool FromHtml(const std::string& html, const std::string& creator, std::string& pdf, std::string& error);

private:
    PdfPlugin() = default;

    using FromHtmlFunction = int (*)(const char*, std::size_t, const char*, char**, std::size_t*, char**);
    using FreeFunction = void (*)(char*);
    using FinishFunction = void (*)();
    FromHtmlFunction fromHtml_ = nullptr;
    FreeFunction free_ = nullptr;
    FinishFunction finish_ = nullptr;
};

}  // namespace prm::cli
