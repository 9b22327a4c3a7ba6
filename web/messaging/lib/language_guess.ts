/** The code snippet dialog's language guess; the highlighter it needs is loaded on first use. */
export async function guessLanguage(text: string): Promise<string> {
  if (text.trim().length < 4) return '';
  const { guessLanguageNow } = await import('./highlighter');
  return guessLanguageNow(text);
}
