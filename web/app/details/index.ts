// What the features' sections of the details panel share: its header, rows, lists and formats.
export { DETAILS_TEXT, EmptyDetails, Fact, FileList, LinkList, Muted, PanelHeader, PersonRow, Section } from './details_parts';
export { detailsDate, detailsDateTime, linksIn, type FoundLink } from './details_format';
