// Departments and designations: the HRMS tab (both on one page) and the two list views with filters and bulk delete.
import { useEffect, useMemo, useState } from 'react';
import { Pencil, Plus, Trash2 } from 'lucide-react';
import { Button, EmptyState, ErrorState, Input, ListSkeleton, PageHeader, toast } from '@zentrova-one/ui';
import { ListPage, withinLastDays, type ListColumn } from '@zentrova-one/kit';
import { usePermissions } from '../../../app/permissions';
import { useDeleteDepartment, useDeleteDesignation, useDepartments, useDesignations, useEmployees } from '../../queries';
import { assignedEmployees, employeeCount, guardText, heldText, keepExisting, splitForDelete, type Kind } from '../../lib/people/delete_guard';
import type { Department, Designation, Employee } from '../../types';
import { DepartmentEditor, DesignationEditor, GuardDialog, employeeLabel, type GuardNotice } from './catalogue_editors';
import { selectClass } from './fields';

type Row = Department | Designation;
const titleOf = (r: Row) => ('name' in r && r.name ? r.name : (r as Designation).title || (r as Designation).name || r.id);

/** One record's delete: the notice when it has employees, else DELETE at once. */
function useGuardedDelete(kind: Kind, employees: readonly Employee[], counted: boolean) {
  const [notice, setNotice] = useState<GuardNotice | null>(null);
  const removeDepartment = useDeleteDepartment();
  const removeDesignation = useDeleteDesignation();
  const remove = kind === 'department' ? removeDepartment : removeDesignation;
  const failed = kind === 'department' ? "Couldn't delete the department." : "Couldn't delete the designation.";
  const ask = (record: Row) => {
    const count = employeeCount(kind, record, employees, counted);
    if (count > 0) {
      const lines = assignedEmployees(kind, record.id, employees).map(employeeLabel);
      const empty = counted ? [`Employee assignments are managed by this ${kind}.`] : [];
      setNotice({ title: `Cannot delete ${kind}`, text: guardText(titleOf(record), count), lines: lines.length ? lines : empty });
      return;
    }
    remove.mutate(record.id, { onError: () => toast.error(failed) });
  };
  return { ask, notice, close: () => setNotice(null), remove, failed, setNotice };
}

/** HRMS tab `departments`: cards of departments, then the designations table. */
export function DepartmentsTab() {
  const departments = useDepartments();
  const designations = useDesignations();
  const employees = useEmployees();
  const { can } = usePermissions();
  const [editDepartment, setEditDepartment] = useState<Department | null | 'new'>(null);
  const [editDesignation, setEditDesignation] = useState<Designation | null | 'new'>(null);
  const depDelete = useGuardedDelete('department', employees.data ?? [], false);
  const desDelete = useGuardedDelete('designation', employees.data ?? [], false);
  if (departments.isPending || designations.isPending) return <ListSkeleton rows={4} />;
  if (departments.error || designations.error) return <ErrorState onRetry={() => (void departments.refetch(), void designations.refetch())} />;
  const mayEditDesignation = can('hrms.designation.edit') || can('hrms.designation.create');
  return (
    <div className="flex flex-col gap-6">
      <section aria-label="Departments">
        <div className="mb-2 flex items-center justify-between">
          <h2 className="text-lg font-semibold">Departments</h2>
          {can('hrms.department.create') && <Button onClick={() => setEditDepartment('new')}><Plus aria-hidden /> New department</Button>}
        </div>
        {(departments.data ?? []).length === 0 ? (
          <EmptyState title="No departments yet" description="Create departments to organise your people." />
        ) : (
          <ul className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3">
            {(departments.data ?? []).map((d) => (
              <li key={d.id} className="rounded-lg border border-border bg-surface p-4" data-testid="department-card">
                <div className="flex items-start justify-between gap-2">
                  <p className="font-medium">{d.name}</p>
                  <div className="flex gap-1">
                    {can('hrms.department.edit') && <Button variant="ghost" size="icon" className="size-7" aria-label={`Edit ${d.name}`} onClick={() => setEditDepartment(d)}><Pencil aria-hidden /></Button>}
                    {can('hrms.department.delete') && <Button variant="ghost" size="icon" className="size-7" aria-label={`Delete ${d.name}`} onClick={() => depDelete.ask(d)}><Trash2 aria-hidden /></Button>}
                  </div>
                </div>
                <p className="text-sm text-text-secondary">{`${d.memberCount ?? 0} ${(d.memberCount ?? 0) === 1 ? 'member' : 'members'}`}</p>
                {d.description && <p className="mt-1 text-sm">{d.description}</p>}
              </li>
            ))}
          </ul>
        )}
      </section>
      <section aria-label="Designations">
        <div className="mb-2 flex items-center justify-between">
          <h2 className="text-lg font-semibold">Designations</h2>
          {can('hrms.designation.create') && <Button onClick={() => setEditDesignation('new')}><Plus aria-hidden /> New designation</Button>}
        </div>
        {(designations.data ?? []).length === 0 ? (
          <p className="text-sm text-text-muted">No designations defined.</p>
        ) : (
          <table className="w-full text-left text-sm">
            <thead className="text-xs text-text-secondary uppercase">
              <tr><th className="py-2">Title</th><th>Department</th><th>Employees</th><th>Level</th><th /></tr>
            </thead>
            <tbody>
              {(designations.data ?? []).map((d) => (
                <tr key={d.id} className="border-t border-border">
                  <td className="py-2">{titleOf(d)} {d.isActive === false && <span className="text-text-muted">(inactive)</span>}</td>
                  <td>{d.departmentName || '—'}</td>
                  <td>{d.memberCount ?? 0}</td>
                  <td>{d.level || '—'}</td>
                  <td className="text-right">
                    {mayEditDesignation && <Button variant="ghost" size="icon" className="size-7" aria-label={`Edit ${titleOf(d)}`} onClick={() => setEditDesignation(d)}><Pencil aria-hidden /></Button>}
                    {can('hrms.designation.delete') && <Button variant="ghost" size="icon" className="size-7" aria-label={`Delete ${titleOf(d)}`} onClick={() => desDelete.ask(d)}><Trash2 aria-hidden /></Button>}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
      {editDepartment && <DepartmentEditor department={editDepartment === 'new' ? null : editDepartment} onClose={() => setEditDepartment(null)} />}
      {editDesignation && <DesignationEditor designation={editDesignation === 'new' ? null : editDesignation} onClose={() => setEditDesignation(null)} />}
      {depDelete.notice && <GuardDialog notice={depDelete.notice} onClose={depDelete.close} />}
      {desDelete.notice && <GuardDialog notice={desDelete.notice} onClose={desDelete.close} />}
    </div>
  );
}

/** The views `departments` and `designations`: one list page each. */
function CatalogueListPage({ kind }: { kind: Kind }) {
  const isDep = kind === 'department';
  const departments = useDepartments();
  const designations = useDesignations(!isDep);
  const employees = useEmployees();
  const list = (isDep ? departments : designations) as { data?: Row[]; isPending: boolean; error: unknown; refetch: () => unknown };
  const { can } = usePermissions();
  const [status, setStatus] = useState<'all' | 'active' | 'inactive'>('all');
  const [department, setDepartment] = useState('');
  const [range, setRange] = useState<'all' | '7' | '30' | '90'>('all');
  const [search, setSearch] = useState('');
  const [perPage, setPerPage] = useState(10);
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const [editing, setEditing] = useState<Row | null | 'new'>(null);
  const guarded = useGuardedDelete(kind, employees.data ?? [], true);
  const all = useMemo(() => list.data ?? [], [list.data]);
  useEffect(() => setSelected((s) => keepExisting(s, all.map((r) => r.id))), [all]);
  const rows = useMemo(() => {
    const q = search.trim().toLowerCase();
    return all.filter(
      (r) =>
        (status === 'all' || (status === 'active') === (r.isActive !== false)) &&
        (!department || (r as Designation).departmentId === department) &&
        (range === 'all' || (r.createdAt ? withinLastDays(r.createdAt, Number(range)) : false)) &&
        (!q || titleOf(r).toLowerCase().includes(q)),
    );
  }, [all, status, department, range, search]);
  const plural = `${kind}s`;
  const Title = isDep ? 'Departments' : 'Designations';
  const mayDelete = can(`hrms.${kind}.delete`);
  const mayEdit = can(`hrms.${kind}.edit`);
  const bulkDelete = async () => {
    const chosen = all.filter((r) => selected.has(r.id));
    const { remove, held } = splitForDelete(kind, chosen, employees.data ?? []);
    const failed: string[] = [];
    for (const r of remove) {
      try {
        await guarded.remove.mutateAsync(r.id);
      } catch {
        failed.push(r.id);
      }
    }
    if (failed.length) toast.error(guarded.failed);
    setSelected(new Set([...held.map((h) => h.record.id), ...failed]));
    if (held.length)
      guarded.setNotice({ title: `Cannot delete ${plural}`, text: heldText(kind, held.length), lines: held.map((h) => `${titleOf(h.record)} — ${h.count} employee(s)`) });
  };
  const count = (r: Row) => employeeCount(kind, r, employees.data ?? [], true);
  const columns: ListColumn<Row>[] = [
    { key: 'name', header: isDep ? 'Department' : 'Designation', cell: (r) => titleOf(r) },
    ...(isDep ? [] : [{ key: 'dep', header: 'Department', cell: (r: Row) => (r as Designation).departmentName || '—' }]),
    { key: 'count', header: 'No of Employees', cell: (r) => count(r) },
    { key: 'status', header: 'Status', cell: (r) => (r.isActive === false ? 'Inactive' : 'Active') },
    {
      key: 'actions', header: '', cell: (r) => (
        <div className="flex justify-end gap-1">
          {mayEdit && <Button variant="ghost" size="icon" className="size-7" aria-label={`Edit ${titleOf(r)}`} onClick={() => setEditing(r)}><Pencil aria-hidden /></Button>}
          {mayDelete && <Button variant="ghost" size="icon" className="size-7" aria-label={`Delete ${titleOf(r)}`} onClick={() => guarded.ask(r)}><Trash2 aria-hidden /></Button>}
        </div>
      ),
    },
  ];
  const filtered = Boolean(search.trim()) || status !== 'all' || Boolean(department);
  return (
    <div className="flex h-full flex-col gap-4 overflow-auto p-6">
      <PageHeader title={Title}>
        {can(`hrms.${kind}.create`) && <Button onClick={() => setEditing('new')}><Plus aria-hidden /> {isDep ? 'Add New Department' : 'Add New Designation'}</Button>}
      </PageHeader>
      <div className="flex items-center justify-between">
        <h2 className="font-semibold">{isDep ? 'Department List' : 'Designation List'}</h2>
        {mayDelete && selected.size > 0 && <Button variant="destructive" onClick={() => void bulkDelete()}>{`Delete (${selected.size})`}</Button>}
      </div>
      <ListPage
        rows={rows}
        columns={columns}
        rowKey={(r) => r.id}
        label={`${Title} list`}
        perPage={perPage}
        onPerPage={setPerPage}
        resetKey={[status, department, range, search]}
        loading={list.isPending}
        error={list.error ? { onRetry: () => void list.refetch() } : null}
        selection={mayDelete ? { selected, onChange: setSelected } : undefined}
        empty={<EmptyState title={filtered ? `No ${plural} match the selected filters.` : `No ${plural} yet.`} />}
        toolbar={
          <div className="mb-3 flex flex-wrap items-center gap-2">
            <label className="flex items-center gap-1 text-sm">Row Per Page
              <select className={`${selectClass} w-auto`} value={perPage} onChange={(e) => setPerPage(Number(e.target.value))}>
                {[10, 25, 50].map((n) => <option key={n} value={n}>{n}</option>)}
              </select> Entries
            </label>
            <select aria-label="Select Status" className={`${selectClass} w-auto`} value={status} onChange={(e) => setStatus(e.target.value as typeof status)}>
              <option value="all">All</option><option value="active">Active</option><option value="inactive">Inactive</option>
            </select>
            {!isDep && (
              <select aria-label="Department" className={`${selectClass} w-auto`} value={department} onChange={(e) => setDepartment(e.target.value)}>
                <option value="">All departments</option>
                {(departments.data ?? []).map((d) => <option key={d.id} value={d.id}>{d.name}</option>)}
              </select>
            )}
            <label className="flex items-center gap-1 text-sm">Sort By :{' '}
              <select className={`${selectClass} w-auto`} value={range} onChange={(e) => setRange(e.target.value as typeof range)}>
                <option value="all">All time</option><option value="7">Last 7 days</option><option value="30">Last 30 days</option><option value="90">Last 90 days</option>
              </select>
            </label>
            <Input className="max-w-xs" aria-label="Search" placeholder="Search" value={search} onChange={(e) => setSearch(e.target.value)} />
          </div>
        }
      />
      {editing && (isDep ? <DepartmentEditor department={editing === 'new' ? null : (editing as Department)} onClose={() => setEditing(null)} /> : <DesignationEditor designation={editing === 'new' ? null : (editing as Designation)} onClose={() => setEditing(null)} />)}
      {guarded.notice && <GuardDialog notice={guarded.notice} onClose={guarded.close} />}
    </div>
  );
}

export const DepartmentsPage = () => <CatalogueListPage kind="department" />;
export const DesignationsPage = () => <CatalogueListPage kind="designation" />;
