// Office AI help for the three editors: the request, the panel, and what each editor publishes to it.
export { requestOfficeAi, extractFormula, plainTextToHtml } from './ai';
export { AiAssistPanel, type AiAssistPanelProps, type AiPanelAction } from './panel';
export { useOfficeAiAssist, type OfficeAi } from './use_office_ai';
export { OfficeAiPanel, publishOfficeAiEditor, publishedOfficeAiEditor, type DocAiEditor, type OfficeAiEditor, type SheetAiEditor, type SlidesAiEditor } from './editors';
