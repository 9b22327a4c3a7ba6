/**
 * STAND-IN until the uploads-and-downloads module lands here: the few reads
 * the file preview needs, browser path only. Replace this file with the real
 * module (same names).
 */
import { toastError } from '@zentrova-one/ui';
import { apiGetBlob } from '../api/api_get_blob';
import { path } from '../api/api_path';

export const downloadFile = (id: string) => apiGetBlob(`${path`/files/${id}/download`}?stream=true`, 'Download');

export const fetchFilePreview = (id: string, kind: 'thumbnail' | 'preview') =>
  apiGetBlob(`${path`/files/${id}/preview`}?type=${kind}`, 'Preview');

function browserDownload(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 30_000);
}

/** Saves a stored file; answers the name (browser download). Failures reach the caller. */
export async function downloadFileToDisk(fileId: string, fileName: string): Promise<string | null> {
  browserDownload(await downloadFile(fileId), fileName);
  return fileName;
}

export async function saveBlobToDisk(blob: Blob, fileName: string): Promise<string | null> {
  try {
    browserDownload(blob, fileName);
    return fileName;
  } catch (error) {
    toastError(error, "Couldn't save file");
    return null;
  }
}

