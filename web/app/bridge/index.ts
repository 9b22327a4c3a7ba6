/**
 * STAND-IN until the desktop bridge module lands here: the clipboard and
 * external-link helpers the settings pages use, page versions only. Replace
 * this file with the real module (same names).
 */

export async function copyToClipboard(text: string): Promise<void> {
  await navigator.clipboard?.writeText(text);
}

export function openExternalUrl(url: string): void {
  window.open(url, '_blank', 'noopener,noreferrer');
}
