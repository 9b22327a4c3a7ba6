/** Texts of upload and download failures and results. */

export const UPLOAD_FAILED_TEXT = "Couldn't upload the file — please try again.";
export const partFailedText = (n: number, count: number) => `Couldn't upload part ${n} of ${count} — please try again.`;
export const missingEtagText = (n: number) => `Missing ETag for part ${n}`;
export const UPLOAD_NETWORK_TEXT = 'Upload failed — check your connection and try again.';
export const UPLOAD_CANCELLED_TEXT = 'Upload cancelled';
export const savedToText = (path: string) => `Saved to ${path}`;
export const SAVE_FAILED_TEXT = "Couldn't save file";
export const DOWNLOAD_LINK_UNAVAILABLE_TEXT = 'Download link unavailable';
