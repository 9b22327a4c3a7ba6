/**
 * Who reads an employee document: document viewers every document of the organisation (within
 * their HR data scope), everyone else with HR access their own employee's documents that are
 * visible to the employee. The stored file of a document is read by whoever reads the document.
 */
import type { App } from '../../core/app.ts';
import type { OrgAccess } from '../../auth/guard.ts';
import { membershipRole } from '../../organisations/role_records.ts';
import { isOwnRecord, readReach } from '../access.ts';
import { familyByName } from '../families.ts';
import type { HrmsRecord } from '../records.ts';

export const documentFamily = () => familyByName('employee-documents');

/** Whether a caller who reaches only their own documents sees this one. */
export const seenByEmployee = (record: HrmsRecord): boolean => record.visibility !== 'hr_only';

export function mayReadDocument(app: App, access: OrgAccess, record: HrmsRecord): boolean {
  if (record.family !== 'employee-documents' || record.organisationId !== access.organisation.id) return false;
  const reach = readReach(access, documentFamily());
  if (reach === 'all') return true;
  return reach === 'own' && isOwnRecord(app, access, record) && seenByEmployee(record);
}

/** The same rule for a member known only by id (the file routes ask it). */
export function memberMayReadDocument(app: App, userId: string, record: HrmsRecord): boolean {
  const organisation = app.store.organisations.get(record.organisationId);
  const membership = organisation && app.store.memberships.of(organisation.id, userId);
  const user = app.store.users.get(userId);
  if (!organisation || !membership || !user) return false;
  const access = { user, organisation, membership, role: membershipRole(app.store, membership) } as unknown as OrgAccess;
  return mayReadDocument(app, access, record);
}
