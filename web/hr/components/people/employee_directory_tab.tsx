// HRMS tab `employees`: a searchable table of employees and draft rows, and the read-only summary opened in place.
import { useMemo, useState } from 'react';
import { ArrowLeft, Pencil } from 'lucide-react';
import { Button, EmptyState, ErrorState, Input, ListSkeleton, StatusBadge, UserAvatar } from '@zentrova-one/ui';
import { usePermissions } from '../../../app/permissions';
import { useMe } from '../../../app/query';
import { useDepartments, useEmployee, useEmployeeDocuments, useEmployees } from '../../queries';
import { departmentOf, designationOf, directoryTabRows, shownStatus, type DraftRow } from '../../lib/people/directory';
import { EmployeeEditorDialog } from './employee_editor_dialog';
import { fullNameOf, selectClass, sentence } from './fields';
import { EmployeeProfileSections, mayEditProfile } from './profile_sections';
import { useDirectoryData } from './use_directory_data';

export function EmployeeDirectoryTab() {
  const [search, setSearch] = useState('');
  const [departmentId, setDepartmentId] = useState('');
  const [openId, setOpenId] = useState<string | null>(null);
  const [draft, setDraft] = useState<DraftRow | null>(null);
  const departments = useDepartments();
  const filter = useMemo(() => ({ ...(search ? { search } : {}), ...(departmentId ? { departmentId } : {}) }), [search, departmentId]);
  const list = useEmployees(filter);
  const data = useDirectoryData();
  const rows = useMemo(() => directoryTabRows(list.data ?? [], data.drafts, search), [list.data, data.drafts, search]);
  if (openId) return <EmployeeSummaryPanel employeeId={openId} onBack={() => setOpenId(null)} />;
  let body;
  if (list.isPending) body = <ListSkeleton rows={5} />;
  else if (list.error || data.error) body = <ErrorState onRetry={() => (void list.refetch(), data.refetch())} />;
  else if (rows.employees.length + rows.drafts.length === 0) body = <EmptyState title="No employees found" description="Try a different search, or add the first employee." />;
  else
    body = (
      <table className="w-full text-left text-sm">
        <thead className="text-xs text-text-secondary uppercase">
          <tr><th className="py-2">Name</th><th>Designation</th><th>Department</th><th>Type</th><th>Status</th></tr>
        </thead>
        <tbody>
          {rows.employees.map((e) => (
            <tr key={e.id} className="cursor-pointer border-t border-border hover:bg-surface-hover" onClick={() => setOpenId(e.id)}>
              <td className="py-2 font-medium">{fullNameOf(e)}</td>
              <td>{designationOf(e) || '—'}</td>
              <td>{departmentOf(e) || '—'}</td>
              <td>{sentence(e.employmentType) || '—'}</td>
              <td><StatusBadge status={shownStatus(e)} /></td>
            </tr>
          ))}
          {rows.drafts.map((d) => (
            <tr key={`d-${d.id}`} className="cursor-pointer border-t border-border hover:bg-surface-hover" onClick={() => setDraft(d)}>
              <td className="py-2 font-medium">{fullNameOf(d)}</td>
              <td>—</td><td>—</td><td>—</td>
              <td><StatusBadge status="draft" /></td>
            </tr>
          ))}
        </tbody>
      </table>
    );
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap gap-2">
        <Input className="max-w-xs" aria-label="Search employees" placeholder="Search" value={search} onChange={(e) => setSearch(e.target.value)} />
        <select aria-label="Department" className={`${selectClass} w-auto`} value={departmentId} onChange={(e) => setDepartmentId(e.target.value)}>
          <option value="">All departments</option>
          {(departments.data ?? []).map((d) => <option key={d.id} value={d.id}>{d.name}</option>)}
        </select>
      </div>
      {body}
      <EmployeeEditorDialog open={draft !== null} onOpenChange={(open) => !open && setDraft(null)} draft={draft} availableDrafts={data.drafts} />
    </div>
  );
}

export function EmployeeSummaryPanel({ employeeId, onBack }: { employeeId: string; onBack: () => void }) {
  const employee = useEmployee(employeeId);
  const documents = useEmployeeDocuments({ employeeId });
  const { can } = usePermissions();
  const me = useMe();
  const [editing, setEditing] = useState(false);
  if (employee.isPending) return <ListSkeleton rows={4} />;
  if (employee.error || !employee.data) return <ErrorState onRetry={() => void employee.refetch()} />;
  const e = employee.data;
  const fact = (label: string, value: string | null | undefined) => (
    <div key={label}><dt className="text-xs text-text-muted">{label}</dt><dd className="text-sm">{value || '—'}</dd></div>
  );
  return (
    <div className="flex flex-col gap-3">
      <div className="flex justify-between">
        <Button variant="ghost" onClick={onBack}><ArrowLeft aria-hidden /> Back to directory</Button>
        {can('hrms.employee.edit') && <Button onClick={() => setEditing(true)}><Pencil aria-hidden /> Edit</Button>}
      </div>
      <section className="flex items-center gap-4 rounded-lg border border-border bg-surface p-4">
        <UserAvatar user={{ firstName: e.firstName, lastName: e.lastName, avatarFileId: e.avatarFileId ?? null }} className="size-14" />
        <div>
          <p className="text-lg font-semibold">{fullNameOf(e)} <StatusBadge status={shownStatus(e)} /></p>
          <p className="text-sm text-text-secondary">{[designationOf(e), departmentOf(e)].filter(Boolean).join(' · ')}</p>
          {e.employeeNumber && <p className="text-sm text-text-muted">#{e.employeeNumber}</p>}
        </div>
      </section>
      <div className="grid grid-cols-1 gap-3 lg:grid-cols-2">
        <section className="rounded-lg border border-border bg-surface p-4" aria-label="Contact">
          <h3 className="mb-2 font-semibold">Contact</h3>
          <dl className="grid grid-cols-2 gap-2">{[fact('Work email', e.workEmail), fact('Personal email', e.personalEmail), fact('Phone', e.phone), fact('Date of birth', e.dateOfBirth?.slice(0, 10)), fact('Gender', sentence(e.gender)), fact('Address', e.address)]}</dl>
        </section>
        <section className="rounded-lg border border-border bg-surface p-4" aria-label="Employment">
          <h3 className="mb-2 font-semibold">Employment</h3>
          <dl className="grid grid-cols-2 gap-2">{[fact('Joining date', e.joiningDate?.slice(0, 10)), fact('Type', sentence(e.employmentType)), fact('Manager', fullNameOf(e.manager)), fact('Emergency contact', e.emergencyContactName), fact('Emergency phone', e.emergencyContactPhone)]}</dl>
        </section>
      </div>
      <section className="rounded-lg border border-border bg-surface p-4" aria-label="Documents">
        <h3 className="mb-2 font-semibold">Documents</h3>
        {(documents.data ?? []).length === 0 ? <p className="text-sm text-text-muted">No documents on file.</p> : (
          <ul className="text-sm">
            {(documents.data ?? []).map((d) => {
              const doc = d as { id: string; name?: string | null; fileId?: string; category?: string | null };
              return <li key={doc.id}>{doc.name || doc.fileId} <span className="text-text-muted">{doc.category || 'document'}</span></li>;
            })}
          </ul>
        )}
      </section>
      <EmployeeProfileSections employee={e} editable={mayEditProfile(e, me.data?.id, can)} />
      <EmployeeEditorDialog open={editing} onOpenChange={setEditing} employee={e} />
    </div>
  );
}
