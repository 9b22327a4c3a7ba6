// Drive: the organisation's files in My Drive and shared drives.
export { driveFeature } from './feature';
export type * from './types';
export * as driveApi from './api';
export { externalShareUrl, webAppOrigin } from './api';
export { driveKeys } from './keys';
export { useDrives, useDriveListing, useStorageUsage, useStoragePolicy } from './queries';
export { driveFileKind, sizeText, KIND_LABEL } from './lib/format';
export { UploadQueue, type UploadQueueItem } from './lib/upload_queue';
