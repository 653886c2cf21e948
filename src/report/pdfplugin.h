#pragma once
// The PDF plugin (prmpdf.so): the one part of prm-cli that needs Qt, loaded only when a PDF is
// written, so that every other command starts as fast as a plain C++ program. A build without
// Qt, or an installation without the plugin, writes every other format.
//
// A plain C interface: prm-cli opens the module with dlopen and looks these names up.

#include <cstddef>

extern "C" {

// The name of the module file, beside prm-cli or in its installed folder.
#define PRM_PDF_PLUGIN_FILE "prmpdf.so"

// Lays out a report's HTML (UTF-8, `htmlSize` bytes) as a PDF document named as made by
// `creator`. On success returns 1 and sets *pdf (to free with prm_pdf_free) and *pdfSize; on
// failure returns 0 and sets *error to a Russian message (to free with prm_pdf_free). The first
// call starts Qt (the offscreen platform unless QT_QPA_PLATFORM names another); what Qt says
// while it works is kept out of the terminal and becomes part of the message of a failure.
// Calls must come from one thread.
int prm_pdf_from_html_v1(const char* html, std::size_t htmlSize, const char* creator, char** pdf,
                         std::size_t* pdfSize, char** error);
void prm_pdf_free(char* bytes);
// Ends Qt; a later prm_pdf_from_html_v1 starts it again.
void prm_pdf_finish();
}
