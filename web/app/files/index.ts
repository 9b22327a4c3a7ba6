export { uploadFile } from './upload_file';
export { multipartUpload } from './multipart_upload';
export { formUpload } from './form_upload';
export { useUploadFile, type UploadState } from './use_upload_file';
export { useFileMediaSource, type FileMediaSource } from './use_file_media_source';
export { saveBlobToDisk, downloadFileToDisk, startBrowserDownload, DOWNLOAD_URL_LIFETIME_MS } from './downloads';
export {
  getFile,
  getFiles,
  deleteFile,
  downloadFile,
  fetchFilePreview,
  presignUpload,
  completeUpload,
  initMultipartUpload,
  signUploadParts,
  reportUploadedParts,
  completeMultipartUpload,
  abortMultipartUpload,
} from './api';
export { MULTIPART_THRESHOLD, SIGN_BATCH_SIZE, partBatches, partRange, uploadPercent } from './lib/multipart_plan';
export { sha256OfBlob } from './lib/sha256';
export { setUploadNetwork, type UploadNetwork } from './upload_network';
export type * from './types';
