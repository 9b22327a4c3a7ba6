import { isDarkTheme, useDocumentTheme } from '../startup/use_document_theme';

export { isDarkTheme };

/** Keeps the `.dark` class on <html> in step with the chosen theme (for pages mounted outside AppRoot). */
export function ThemeSync() {
  useDocumentTheme();
  return null;
}
