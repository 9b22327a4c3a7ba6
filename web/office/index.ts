// Office documents: documents, spreadsheets and presentations with their sharing, comments and versions.
export { officeFeature } from './feature';
export type * from './types';
export * as officeApi from './api';
export { officeWebLink } from './api';
export { officeKeys } from './keys';
export { normalizePageSettings, kindInfo, roleLabel, canEdit, canComment, canManage, formatSize } from './lib';
