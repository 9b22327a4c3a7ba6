import { dayOf as calendarDayOf, formatCalendarDate, withinLastDays } from '@zentrova-one/kit';
import type { Asset, AssetAssignment, AssetEvent, AssetMaintenance } from '../../hr';

/** The screen's own words. */
export const ASSETS_TEXT = {
  title: 'Assets',
  add: 'Add New Asset',
  card: 'Assets List',
  sortBy: 'Sort By : ',
  rowsPerPage: 'Row Per Page',
  entries: 'Entries',
  search: 'Search',
  unassigned: 'Unassigned',
  emptyTitle: 'No assets yet',
  emptyCreator: 'Add an asset to start tracking company hardware assigned to members.',
  emptyOther: 'Assets will appear here once an administrator adds them.',
  noMatch: 'No assets match the selected filters.',
  columns: { asset: 'Asset', category: 'Category', serial: 'Serial No', purchased: 'Purchase Date', assignedTo: 'Assigned To', status: 'Status' },
  actions: { transfer: 'Transfer asset', return: 'Return asset', assign: 'Assign asset', maintenance: 'Schedule maintenance', edit: 'Edit', delete: 'Delete' },
  editor: {
    addTitle: 'Add new asset',
    addText: 'Register a company asset so it can be assigned to a member.',
    editTitle: 'Edit asset',
    editText: "Update the asset's details.",
    name: 'Asset name',
    namePlaceholder: 'e.g. MacBook Pro 14',
    category: 'Category',
    selectCategory: 'Select category',
    tag: 'Asset ID / tag',
    tagPlaceholder: 'e.g. AST-001',
    serial: 'Serial number',
    purchaseDate: 'Purchase date',
    purchaseCost: 'Purchase cost',
    warranty: 'Warranty ends',
    vendor: 'Vendor',
    status: 'Status',
    notes: 'Notes',
    notesPlaceholder: 'Condition, accessories included, …',
    add: 'Add asset',
    save: 'Save changes',
    saving: 'Saving…',
    failed: "Couldn't save the asset.",
  },
  dialogs: {
    assign: { title: 'Assign asset', text: (n: string) => `Assign ${n} to an organisation member.`, busy: 'Assigning…', failed: "Couldn't assign the asset." },
    transfer: { title: 'Transfer asset', text: (n: string) => `Hand ${n} from the current holder to another member.`, busy: 'Transferring…', failed: "Couldn't transfer the asset." },
    return: { title: 'Return asset', text: (n: string) => `Check in ${n} — damaged items go to maintenance, lost items are retired.`, busy: 'Returning…', failed: "Couldn't return the asset." },
    maintenance: { title: 'Schedule maintenance', text: (n: string) => `Book ${n} for repair, service, or inspection.`, busy: 'Scheduling…', failed: "Couldn't schedule maintenance." },
    member: 'Select a member',
    newAssignee: 'New assignee',
    handover: 'Condition at handover',
    condition: 'Condition',
    expectedReturn: 'Expected return (optional)',
    notes: 'Notes (optional)',
    type: 'Type',
    scheduledFor: 'Scheduled for',
    description: 'Description (optional)',
    cost: 'Estimated cost (optional)',
    cancel: 'Cancel',
  },
  detail: { assignments: 'Assignments', maintenance: 'Maintenance', noMaintenance: 'No maintenance records.', audit: 'Audit trail', complete: 'Complete' },
} as const;

export const ASSET_CATEGORIES = ['Laptop', 'Desktop', 'Monitor', 'Phone', 'Tablet', 'Peripheral', 'Furniture', 'Vehicle', 'Other'] as const;
export const STATUS_FILTERS = [
  { value: '', label: 'All Status' },
  { value: 'available', label: 'Available' },
  { value: 'assigned', label: 'Assigned' },
  { value: 'pending_return', label: 'Pending return' },
  { value: 'maintenance', label: 'Maintenance' },
  { value: 'retired', label: 'Retired' },
] as const;
export { DATE_FILTERS } from './date_filters';
/** The statuses an editor picks for an asset without a holder. */
export const EDITOR_STATUSES = [
  { value: 'available', label: 'Available' },
  { value: 'pending_return', label: 'Pending return' },
  { value: 'maintenance', label: 'Maintenance' },
  { value: 'retired', label: 'Retired' },
] as const;
export const CONDITIONS = [
  { value: 'good', label: 'Good' },
  { value: 'damaged', label: 'Damaged' },
  { value: 'lost', label: 'Lost' },
] as const;
export const MAINTENANCE_TYPES = [
  { value: 'service', label: 'Service' },
  { value: 'repair', label: 'Repair' },
  { value: 'inspection', label: 'Inspection' },
] as const;

export interface AssetFilters {
  status: string;
  days: number;
  search: string;
}
export const NO_ASSET_FILTERS: AssetFilters = { status: '', days: 0, search: '' };

/** The day an asset counts from under the date filter: its purchase date, else when it was registered. */
const dayOf = (a: Asset) => a.purchaseDate || a.createdAt || null;

/** Status, date and search (name, tag, serial number, category, vendor; any case), in the server's order. */
export function filterAssets(rows: readonly Asset[], filters: AssetFilters, now: number = Date.now()): Asset[] {
  const needle = filters.search.trim().toLowerCase();
  return rows.filter((a) => {
    if (filters.status && a.status !== filters.status) return false;
    if (filters.days && !withinLastDays(dayOf(a), filters.days, now)) return false;
    if (!needle) return true;
    return [a.name, a.assetTag, a.serialNumber, a.category, a.vendor].some((v) => typeof v === 'string' && v.toLowerCase().includes(needle));
  });
}

/** Where an asset stands after it is checked in: good back on the shelf, damaged into maintenance, lost retired. */
export function statusAfterReturn(condition: string): string {
  return condition === 'damaged' ? 'maintenance' : condition === 'lost' ? 'retired' : 'available';
}

/** The name a dialog's sentence uses. */
export const assetName = (a: Pick<Asset, 'name'> | null | undefined) => (a?.name?.trim() ? a.name : 'this asset');

export interface AssetForm {
  name: string;
  category: string;
  assetTag: string;
  serialNumber: string;
  status: string;
  purchaseDate: string;
  purchaseCost: string;
  warrantyEnd: string;
  vendor: string;
  notes: string;
}

export function formOf(a: Asset | null): AssetForm {
  return {
    name: a?.name ?? '',
    category: a?.category ?? '',
    assetTag: a?.assetTag ?? '',
    serialNumber: a?.serialNumber ?? '',
    status: a?.status && a.status !== 'assigned' ? a.status : 'available',
    purchaseDate: a?.purchaseDate ?? '',
    purchaseCost: a?.purchaseCost === null || a?.purchaseCost === undefined ? '' : String(a.purchaseCost),
    warrantyEnd: a?.warrantyEnd ?? '',
    vendor: a?.vendor ?? '',
    notes: a?.notes ?? '',
  };
}

/** Whether the cost field holds something the editor may send: empty, or a number that is not negative. */
export const costProblem = (cost: string): boolean => cost.trim() !== '' && !(Number(cost) >= 0);

/**
 * The body of an add or edit: texts trimmed, empty fields left out, the cost as a number. An asset
 * with a holder keeps the status its assignment gives it, so none is sent.
 */
export function assetBody(form: AssetForm, editing: Asset | null): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  const put = (key: keyof AssetForm, value: unknown = form[key].trim()) => {
    if (value !== '') body[key] = value;
  };
  put('name');
  put('category', form.category.trim().toLowerCase());
  put('assetTag');
  put('serialNumber');
  if (!editing?.currentAssignment) put('status');
  put('purchaseDate');
  if (form.purchaseCost.trim() !== '') body.purchaseCost = Number(form.purchaseCost);
  put('warrantyEnd');
  put('vendor');
  put('notes');
  return body;
}

/** A dialog's body without the fields left empty (a return with nothing given sends an empty object). */
export function compact(fields: Record<string, string | number | undefined>): Record<string, string | number> {
  const out: Record<string, string | number> = {};
  for (const [k, v] of Object.entries(fields)) {
    if (v === undefined) continue;
    if (typeof v === 'string' && v.trim() === '') continue;
    out[k] = typeof v === 'string' ? v.trim() : v;
  }
  return out;
}

/** The calendar day of a date or instant, shown. */
export const shownDay = (v: string | null | undefined) => formatCalendarDate(calendarDayOf(v ?? null));

/** "abcdefgh… 01/02/2026 → 03/04/2026 (good)", or " · active" and " · due …" while the member still holds it. */
export function assignmentLine(a: AssetAssignment): string {
  const who = `${a.assigneeUserId.slice(0, 8)}…`;
  const span = a.returnedAt ? `${shownDay(a.assignedAt)} → ${shownDay(a.returnedAt)}${a.returnCondition ? ` (${a.returnCondition})` : ''}` : `${shownDay(a.assignedAt)} · active`;
  const due = !a.returnedAt && a.expectedReturnDate ? ` · due ${shownDay(a.expectedReturnDate)}` : '';
  return `${who} ${span}${due}`;
}

/** The cost part of a maintenance line: "₹1,25,000 · ", none without a cost. */
export function maintenanceCost(m: AssetMaintenance): string {
  return typeof m.cost === 'number' ? `₹${m.cost.toLocaleString('en-IN')} · ` : '';
}

export const maintenanceTitle = (m: AssetMaintenance) => `${m.type}${m.description ? ` — ${m.description}` : ''}`;

/** "• 01/02/2026 — maintenance scheduled: repair". */
export function auditLine(e: AssetEvent): string {
  return `• ${shownDay(e.createdAt)} — ${e.action.replace(/_/g, ' ')}${e.note ? `: ${e.note}` : ''}`;
}
