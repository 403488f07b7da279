#pragma once
// The printed attestation of activities: the numbered fields 1-22 of the EU/AETR form on one A4 page, in the
// form variant the settings choose. Every variant is a table of label texts over the one layout.
#include "dayrecords/core/attestation.h"
#include "platform/report/document.h"

#include <vector>

enum class AttestationFormVariant { Trilingual, Croatian, Bosnian, Slovenian, Serbian, Montenegrin };

// The forms one print makes: the trilingual one, the Croatian one, both, or the region's.
std::vector<AttestationFormVariant> AttestationFormsFor(const AttestationOptions &options);

// One page per form into document (cleared first).
void PrepareAttestationForm(report::Document &document, const Attestation &attestation,
                            const std::vector<AttestationFormVariant> &forms, const AttestationOptions &options);

// The mark of the chosen kind's box.
inline const QString kAttestationBoxMark = QStringLiteral("X");
