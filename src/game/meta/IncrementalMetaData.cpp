/*
 * Ties an upgrade's category, texts, colour and shared record to their field names in the archive.
 */
#include "game/meta/IncrementalMetaData.h"

void IncrementalMetaData::Visit(Archive& archive) {
    archive.Field("m_Category", m_Category);
    archive.Field("m_Title", m_Title);
    archive.Field("m_Description", m_Description);
    archive.Field("m_Data", m_Data);
    archive.Field("m_Color", m_Color);
}

REGISTER_ASSET(IncrementalMetaData)
