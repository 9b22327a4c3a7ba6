import type { Asset } from '../../hr';
import { assetBody, assignmentLine, auditLine, compact, filterAssets, formOf, maintenanceCost, statusAfterReturn, NO_ASSET_FILTERS } from './assets';

const NOW = Date.parse('2026-12-18T10:00:00Z');
const asset = (over: Partial<Asset>): Asset => ({ id: 'a', name: 'Laptop', status: 'available', createdAt: '2026-01-01T00:00:00Z', ...over });

describe('asset filters', () => {
  const rows = [
    asset({ id: 'old', purchaseDate: '2026-01-05', createdAt: '2026-12-10T00:00:00Z' }),
    asset({ id: 'fresh-bought', purchaseDate: '2026-12-01' }),
    asset({ id: 'no-date', createdAt: '2026-12-01T09:00:00Z' }),
    asset({ id: 'stale-no-date', createdAt: '2026-06-01T09:00:00Z' }),
    asset({ id: 'dell', name: 'Monitor', vendor: 'Dell', assetTag: 'AST-9', serialNumber: 'SN-77', category: 'monitor', status: 'maintenance' }),
  ];
  it.each([
    ['last 30 days counts the purchase date, else the creation time', { days: 30 }, ['fresh-bought', 'no-date']],
    ['all time keeps everything', { days: 0 }, ['old', 'fresh-bought', 'no-date', 'stale-no-date', 'dell']],
    ['status', { status: 'maintenance' }, ['dell']],
    ['search over vendor, any case', { search: 'dELL' }, ['dell']],
    ['search over tag', { search: 'ast-9' }, ['dell']],
    ['search over serial number', { search: 'sn-77' }, ['dell']],
    ['search over category', { search: 'monit' }, ['dell']],
    ['search that matches nothing', { search: 'phone' }, []],
  ])('%s', (_name, filters, ids) => {
    expect(filterAssets(rows, { ...NO_ASSET_FILTERS, ...filters }, NOW).map((a) => a.id)).toEqual(ids);
  });
});

describe('asset bodies', () => {
  it.each([
    ['good', 'available'],
    ['damaged', 'maintenance'],
    ['lost', 'retired'],
  ])('a return in condition %s leaves the asset %s', (condition, status) => {
    expect(statusAfterReturn(condition)).toBe(status);
  });

  it('editing an assigned asset never sends a status; a free one sends the chosen one', () => {
    const held = asset({ status: 'assigned', currentAssignment: { assigneeUserId: 'u1' }, vendor: 'Apple' });
    const form = { ...formOf(held), name: '  Laptop 2 ' };
    expect(assetBody(form, held)).toEqual({ name: 'Laptop 2', vendor: 'Apple' });
    expect(assetBody({ ...formOf(null), name: 'Desk', status: 'retired', purchaseCost: '12.5', category: 'furniture', notes: '   ' }, null)).toEqual({ name: 'Desk', status: 'retired', purchaseCost: 12.5, category: 'furniture' });
  });

  it('a return with no notes sends only the condition; nothing given sends an empty object', () => {
    expect(compact({ notes: '  ', condition: 'good' })).toEqual({ condition: 'good' });
    expect(compact({ notes: '', condition: undefined })).toEqual({});
    expect(compact({ notes: ' Scratched ', condition: 'damaged' })).toEqual({ notes: 'Scratched', condition: 'damaged' });
  });
});

describe('asset detail lines', () => {
  it('maintenance with cost 125000 shows "₹1,25,000 · "; none without a cost', () => {
    expect(maintenanceCost({ id: 'm', type: 'repair', status: 'scheduled', cost: 125000 })).toBe('₹1,25,000 · ');
    expect(maintenanceCost({ id: 'm', type: 'repair', status: 'scheduled', cost: null })).toBe('');
  });

  it.each([
    ['returned', { returnedAt: '2026-03-04T10:00:00Z', returnCondition: 'damaged' }, '0a1b2c3d… 01 Feb 2026 → 04 Mar 2026 (damaged)'],
    ['held, with a due date', { expectedReturnDate: '2026-12-31' }, '0a1b2c3d… 01 Feb 2026 · active · due 31 Dec 2026'],
    ['held, no due date', {}, '0a1b2c3d… 01 Feb 2026 · active'],
  ])('an assignment %s', (_name, over, line) => {
    expect(assignmentLine({ id: 'x', assigneeUserId: '0a1b2c3d-4e5f', assignedAt: '2026-02-01T12:00:00Z', returnedAt: null, ...over })).toBe(line);
  });

  it('the audit trail reads the action with blanks and its note', () => {
    expect(auditLine({ id: 'e', action: 'maintenance_scheduled', note: 'repair', createdAt: '2026-02-01T12:00:00Z' })).toBe('• 01 Feb 2026 — maintenance scheduled: repair');
    expect(auditLine({ id: 'e', action: 'created', note: null, createdAt: '2026-02-01T12:00:00Z' })).toBe('• 01 Feb 2026 — created');
  });
});
