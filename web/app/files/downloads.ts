import { toast, toastError } from '@zentrova-one/ui';
import { invoke, invokeWithBody, isDesktopShell } from '../bridge';
import { downloadFile, getFile } from './api';
import { DOWNLOAD_LINK_UNAVAILABLE_TEXT, SAVE_FAILED_TEXT, savedToText } from './upload_texts';

/** How long a browser download keeps its object address (revoking at once can cut a slow start short). */
export const DOWNLOAD_URL_LIFETIME_MS = 10_000;

/** Starts a browser download of a blob under a name (outside the shell). */
export function startBrowserDownload(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  link.style.display = 'none';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
}

/** The shell's answer: a saved path, or null when the member cancelled the dialog. */
function announced(path: unknown): string | null {
  if (typeof path !== 'string' || path === '') return null;
  toast.success(savedToText(path));
  return path;
}

/**
 * Saves a blob made in the client: inside the shell the member picks where
 * ("save_blob", the bytes as the raw body); outside it, a browser download.
 * Answers the saved path (the name outside the shell), or null when cancelled
 * or failed (a failure is shown).
 */
export async function saveBlobToDisk(blob: Blob, fileName: string): Promise<string | null> {
  if (!isDesktopShell()) {
    startBrowserDownload(blob, fileName);
    return fileName;
  }
  try {
    const bytes = new Uint8Array(await blob.arrayBuffer());
    return announced(await invokeWithBody('save_blob', bytes, { 'x-file-name': encodeURIComponent(fileName) }));
  } catch (error) {
    toastError(error, SAVE_FAILED_TEXT);
    return null;
  }
}

/**
 * Saves a stored file: inside the shell the shell streams its presigned
 * address to the place the member picks ("download_file"); outside it, the
 * bytes are fetched and handed to a browser download.
 */
export async function downloadFileToDisk(fileId: string, fileName: string): Promise<string | null> {
  if (!isDesktopShell()) {
    startBrowserDownload(await downloadFile(fileId), fileName);
    return fileName;
  }
  try {
    const record = await getFile(fileId);
    if (!record.downloadUrl) throw new Error(DOWNLOAD_LINK_UNAVAILABLE_TEXT);
    return announced(await invoke('download_file', { url: record.downloadUrl, fileName }));
  } catch (error) {
    toastError(error, SAVE_FAILED_TEXT);
    return null;
  }
}
