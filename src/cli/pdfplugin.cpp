#include "cli/pdfplugin.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "report/pdfplugin.h"

#ifndef PRM_INSTALLED_PLUGIN_DIR
#define PRM_INSTALLED_PLUGIN_DIR "../lib/prm"
#endif

namespace prm::cli {

std::unique_ptr<PdfPlugin> PdfPlugin::Open(const std::string& programDir, std::string& error)
{
    namespace fs = std::filesystem;
    const fs::path places[] = {fs::path(programDir) / PRM_PDF_PLUGIN_FILE,
                               (fs::path(programDir) / PRM_INSTALLED_PLUGIN_DIR / PRM_PDF_PLUGIN_FILE).lexically_normal()};
    std::string searched;
    for (const fs::path& path : places) {
        searched += (searched.empty() ? "" : ", ") + path.string();
        std::error_code ec;
        if (!fs::is_regular_file(path, ec))
            continue;
        // Never closed: see the destructor.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* reason = ::dlerror();
            error = "отчет в формате PDF недоступен: модуль " + path.string() + " не загружается"
                    + (reason != nullptr ? std::string(" (") + reason + ")" : std::string());
            return nullptr;
        }
        std::unique_ptr<PdfPlugin> plugin(new PdfPlugin);
        plugin->fromHtml_ = reinterpret_cast<FromHtmlFunction>(::dlsym(module, "prm_pdf_from_html_v1"));
        plugin->free_ = reinterpret_cast<FreeFunction>(::dlsym(module, "prm_pdf_free"));
        plugin->finish_ = reinterpret_cast<FinishFunction>(::dlsym(module, "prm_pdf_finish"));
        if (plugin->fromHtml_ == nullptr || plugin->free_ == nullptr || plugin->finish_ == nullptr) {
            error = "отчет в формате PDF недоступен: модуль " + path.string() + " другой версии";
            return nullptr;
        }
        return plugin;
    }
    error = "отчет в формате PDF недоступен: в этой установке нет модуля " PRM_PDF_PLUGIN_FILE " (искал: " + searched
            + "); html, csv и json пишутся";
    return nullptr;
}

PdfPlugin::~PdfPlugin()
{
    if (finish_ != nullptr)
        finish_();
}

bool PdfPlugin::FromHtml(const std::string& html, const std::string& creator, std::string& pdf, std::string& error)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    char* message = nullptr;
    if (fromHtml_(html.data(), html.size(), creator.c_str(), &bytes, &size, &message) == 0) {
        error = message != nullptr ? message : "не удалось построить отчет в формате PDF";
        free_(message);
        return false;
    }
    pdf.assign(bytes, size);
    free_(bytes);
    return true;
}

}  // namespace prm::cli
