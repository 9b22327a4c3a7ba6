// Files crossing the boundary of the office suite: export names and downloads, import reports, kept sources.
export { officeFileName } from './names';
export { downloadOfficeFile, downloadOfficeText, DOWNLOAD_URL_LIFETIME_MS } from './download';
export { OfficeImportReport, packageError, UNSUPPORTED_DETAIL, type FidelityIssue, type OoxmlKind, type PackageReport } from './report';
export { preserveSourceFile, type SourceRecord } from './preserve';
export { openPackage, PackageTooLarge, NotAPackage, PACKAGE_LIMITS, type OoxmlPackage, type PackageLimits } from './package';
