export { AttachmentPreview } from './components/attachment_preview';
export { FilePreviewDialog, type FilePreviewDialogProps } from './components/file_preview_dialog';
export { previewKind, documentFormat, MAX_CONVERTED_BYTES, type PreviewKind, type DocumentFormat } from './lib/preview_kind';
export { sanitizeHtml, loadPurifier, type Purifier } from './lib/sanitize_html';
export { PREVIEW_TEXT } from './texts';
export { loadPdf, type LoadedPdf } from './lib/render_pdf';
