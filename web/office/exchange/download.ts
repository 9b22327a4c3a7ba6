import { isDesktopShell } from '../../app/platform';
import { DOWNLOAD_URL_LIFETIME_MS, saveBlobToDisk, startBrowserDownload } from '../../app/files';

export { DOWNLOAD_URL_LIFETIME_MS };

/** The browser's download flow: a hidden link to an object address, clicked once, the address revoked later. */
export function browserDownload(fileName: string, file: Blob): void {
  startBrowserDownload(file, fileName);
}

/**
 * Saves an exported file: inside the shell the member picks where (the shell's save dialog, the
 * same path as the drive's downloads); in a browser, its download flow. Answers where it went (the
 * name in a browser), or null when the member cancelled or saving failed (a failure is shown).
 */
export async function downloadOfficeFile(fileName: string, file: Blob): Promise<string | null> {
  if (isDesktopShell()) return saveBlobToDisk(file, fileName);
  browserDownload(fileName, file);
  return fileName;
}

/** The same for a text, saved as UTF-8 of the given media type. */
export function downloadOfficeText(fileName: string, text: string, mediaType = 'text/plain'): Promise<string | null> {
  return downloadOfficeFile(fileName, new Blob([text], { type: `${mediaType};charset=utf-8` }));
}
