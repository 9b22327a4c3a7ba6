// Files crossing the boundary of the office suite: export names and downloads, import reports, kept sources.
export { officeFileName } from './names';
export { downloadOfficeFile, downloadOfficeText, DOWNLOAD_URL_LIFETIME_MS } from './download';
export { OfficeImportReport, MAX_BODY_BYTES, UNSUPPORTED_DETAIL, type FidelityIssue, type OoxmlKind, type PackageReport } from './report';
export { preserveSourceFile, type SourceRecord } from './preserve';
