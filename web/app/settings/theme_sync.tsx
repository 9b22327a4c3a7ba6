import { useDocumentTheme } from './use_document_theme';

/** Keeps the `.dark` class on <html> in step with the chosen theme (for pages mounted outside AppRoot). */
export function ThemeSync() {
  useDocumentTheme();
  return null;
}
