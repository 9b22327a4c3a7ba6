// @vitest-environment node
/**
 * The approvals page at scale (run: npx vitest bench --run --root web hr/bench/approvals.bench.ts).
 * The work of one keystroke in the request search over 10,000 instances: every filter, the sort
 * and one page of 10. Goal: under 16 ms.
 */
import { bench, describe } from 'vitest';
import { pageOf } from '@zentrova-one/kit';
import type { ApprovalInstance } from '../types';
import { NO_FILTERS, filterRequests } from '../lib/ops/approvals';

const NAMES = ['Asha', 'Ravi', 'Meera', 'Karan', 'Lena', 'Tomas', 'Priya', 'Noah', 'Ines', 'Omar'];
const TYPES = ['leave_request', 'expense_claim', 'employee_loan', 'travel_request'];
const steps = [{ label: 'Manager', approverKind: 'manager' as const }, { label: 'Finance', approverKind: 'role' as const, approverRef: 'Finance' }];
const now = Date.parse('2026-12-18T00:00:00Z');
const rows: ApprovalInstance[] = Array.from({ length: 10_000 }, (_, i) => ({
  id: `inst-${i.toString(16).padStart(6, '0')}`, entityId: `e${i}`, entityType: TYPES[i % 4], status: ['pending', 'approved', 'rejected'][i % 3]!, currentStep: i % 2,
  workflow: { name: `Workflow ${i % 50}`, steps }, context: { title: `Request ${i}` }, requesterEmployee: { firstName: NAMES[i % 10], lastName: `${NAMES[(i * 7) % 10]}son` },
  createdAt: new Date(now - (i % 120) * 86_400_000).toISOString(),
}));

describe('approvals page, 10,000 instances', () => {
  for (const search of ['a', 'ravi', 'apr-2026-00', 'expense claim']) {
    bench(`keystroke "${search}"`, () => {
      pageOf(filterRequests(rows, { ...NO_FILTERS, search, step: 'final', days: 90 }, now), 1, 10);
    });
  }
});
