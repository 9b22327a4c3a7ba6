// The five structure masters on one page, and the org chart tree.
import { useState, type ReactNode } from 'react';
import { Pencil, Plus, Trash2 } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, ListSkeleton, useConfirm } from '@zentrova-one/ui';
import { usePermissions } from '../../../app/permissions';
import * as q from '../../queries';
import { masterBody, masterFields, masterValid, type MasterKind } from '../../lib/people/profile_bodies';
import type { OrgChartNode } from '../../types';
import { TextField, fullNameOf } from './fields';

type Rec = { id: string; name?: string | null; isActive?: boolean } & Record<string, unknown>;

const FORMS: Record<MasterKind, { title: [string, string]; description: string; labels: Record<string, string>; placeholders?: Record<string, string> }> = {
  location: { title: ['New location', 'Edit location'], description: 'Work locations drive attendance, payroll and workforce planning.', labels: { name: 'Name *', code: 'Code', city: 'City', country: 'Country', timezone: 'Timezone' }, placeholders: { timezone: 'e.g. Asia/Kolkata' } },
  'job-grade': { title: ['New job grade', 'Edit job grade'], description: 'Grades rank seniority and feed promotion history.', labels: { name: 'Name *', code: 'Code', rank: 'Rank', description: 'Description' }, placeholders: { rank: 'Lower = more junior' } },
  'business-unit': { title: ['New business unit', 'Edit business unit'], description: 'Business units group departments and cost centres.', labels: { name: 'Name *', code: 'Code', description: 'Description' } },
  'cost-centre': { title: ['New cost centre', 'Edit cost centre'], description: 'Cost centres attribute spend to finance buckets.', labels: { code: 'Code *', name: 'Name *', description: 'Description' } },
  skill: { title: ['New skill', 'Edit skill'], description: 'The skills catalogue powers employee skill profiles.', labels: { name: 'Name *', category: 'Category', description: 'Description' }, placeholders: { category: 'e.g. Engineering, Design' } },
};

const dash = (v: unknown) => (v === null || v === undefined || v === '' ? '—' : String(v));
const status = (r: Rec) => (r.isActive === false ? 'Inactive' : 'Active');

function useMaster(kind: MasterKind, enabled: boolean) {
  const hooks = {
    location: [q.useLocations, q.useCreateLocation, q.useUpdateLocation, q.useDeleteLocation],
    'job-grade': [q.useJobGrades, q.useCreateJobGrade, q.useUpdateJobGrade, q.useDeleteJobGrade],
    'business-unit': [q.useBusinessUnits, q.useCreateBusinessUnit, q.useUpdateBusinessUnit, q.useDeleteBusinessUnit],
    'cost-centre': [q.useCostCentres, q.useCreateCostCentre, q.useUpdateCostCentre, q.useDeleteCostCentre],
    skill: [q.useSkills, q.useCreateSkill, q.useUpdateSkill, q.useDeleteSkill],
  }[kind];
  const list = (hooks[0] as (enabled?: boolean) => { data?: unknown; isPending: boolean; error: unknown; refetch: () => unknown })(enabled);
  const create = (hooks[1] as () => { mutateAsync: (b: object) => Promise<unknown>; isPending: boolean })();
  const update = (hooks[2] as () => { mutateAsync: (v: { id: string; body: object }) => Promise<unknown>; isPending: boolean })();
  const remove = (hooks[3] as () => { mutateAsync: (id: string) => Promise<unknown>; isPending: boolean })();
  return { list, create, update, remove, rows: (list.data as Rec[] | undefined) ?? [] };
}

function MasterSection({ kind, title, columns, empty, mayChange, busy, onEdit }: {
  kind: MasterKind; title: string; columns: Array<[string, (r: Rec) => ReactNode]>; empty: string; mayChange: boolean; busy: ReturnType<typeof useMaster>; onEdit: (kind: MasterKind, r: Rec | null) => void;
}) {
  const { confirm, dialog } = useConfirm();
  const { list, rows, remove } = busy;
  const del = async (r: Rec) => {
    if (await confirm({ message: `Delete "${r.name ?? r.id}"?`, confirmLabel: 'Delete' })) await remove.mutateAsync(r.id);
  };
  return (
    <section className="rounded-lg border border-border bg-surface p-4" aria-label={title}>
      <div className="mb-2 flex items-center justify-between">
        <h2 className="font-semibold">{title}</h2>
        {mayChange && <Button size="sm" onClick={() => onEdit(kind, null)}><Plus aria-hidden /> New</Button>}
      </div>
      {list.isPending ? <ListSkeleton rows={2} /> : list.error ? <ErrorState onRetry={() => void list.refetch()} /> : rows.length === 0 ? <p className="text-sm text-text-muted">{empty}</p> : (
        <table className="w-full text-left text-sm">
          <thead className="text-xs text-text-secondary uppercase"><tr>{columns.map(([h]) => <th key={h} className="py-1">{h}</th>)}{mayChange && <th />}</tr></thead>
          <tbody>
            {rows.map((r) => (
              <tr key={r.id} className="border-t border-border">
                {columns.map(([h, cell]) => <td key={h} className="py-1.5">{cell(r)}</td>)}
                {mayChange && (
                  <td className="text-right">
                    <Button variant="ghost" size="icon" className="size-7" aria-label={`Edit ${r.name ?? r.id}`} onClick={() => onEdit(kind, r)}><Pencil aria-hidden /></Button>
                    <Button variant="ghost" size="icon" className="size-7" aria-label={`Delete ${r.name ?? r.id}`} onClick={() => void del(r)}><Trash2 aria-hidden /></Button>
                  </td>
                )}
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {dialog}
    </section>
  );
}

/** `StructureTab`: locations, job grades, business units and cost centres with `hrms.structure.view`, skills with `hrms.skill.view`. */
export function StructureTab() {
  const { can } = usePermissions();
  const skillsShown = can('hrms.skill.view');
  const masters = {
    location: useMaster('location', true),
    'job-grade': useMaster('job-grade', true),
    'business-unit': useMaster('business-unit', true),
    'cost-centre': useMaster('cost-centre', true),
    skill: useMaster('skill', skillsShown),
  };
  const [open, setOpen] = useState<{ kind: MasterKind; record: Rec | null } | null>(null);
  const structure = can('hrms.structure.manage');
  const busy = Object.values(masters).some((m) => m.create.isPending || m.update.isPending || m.remove.isPending);
  return (
    <div className="flex flex-col gap-4">
      <MasterSection kind="location" title="Locations" empty="No locations defined" mayChange={structure} busy={masters.location} onEdit={(kind, record) => setOpen({ kind, record })}
        columns={[['Name', (r) => dash(r.name)], ['Code', (r) => dash(r.code)], ['City', (r) => dash(r.city)], ['Country', (r) => dash(r.country)], ['Status', status]]} />
      <MasterSection kind="job-grade" title="Job grades" empty="No job grades defined" mayChange={structure} busy={masters['job-grade']} onEdit={(kind, record) => setOpen({ kind, record })}
        columns={[['Name', (r) => dash(r.name)], ['Code', (r) => dash(r.code)], ['Rank', (r) => dash(r.rank)], ['Status', status]]} />
      <MasterSection kind="business-unit" title="Business units" empty="No business units defined" mayChange={structure} busy={masters['business-unit']} onEdit={(kind, record) => setOpen({ kind, record })}
        columns={[['Name', (r) => dash(r.name)], ['Code', (r) => dash(r.code)], ['Head', (r) => dash(fullNameOf(r.headEmployee as never))], ['Status', status]]} />
      <MasterSection kind="cost-centre" title="Cost centres" empty="No cost centres defined" mayChange={structure} busy={masters['cost-centre']} onEdit={(kind, record) => setOpen({ kind, record })}
        columns={[['Code', (r) => dash(r.code)], ['Name', (r) => dash(r.name)], ['Business unit', (r) => dash((r.businessUnit as { name?: string } | null)?.name)], ['Status', status]]} />
      {skillsShown && (
        <MasterSection kind="skill" title="Skills" empty="No skills in the catalogue" mayChange={can('hrms.skill.manage')} busy={masters.skill} onEdit={(kind, record) => setOpen({ kind, record })}
          columns={[['Name', (r) => dash(r.name)], ['Category', (r) => dash(r.category)], ['Status', status]]} />
      )}
      {open && <MasterForm kind={open.kind} record={open.record} busy={busy} master={masters[open.kind]} onClose={() => setOpen(null)} />}
    </div>
  );
}

function MasterForm({ kind, record, busy, master, onClose }: { kind: MasterKind; record: Rec | null; busy: boolean; master: ReturnType<typeof useMaster>; onClose: () => void }) {
  const spec = FORMS[kind];
  const { required, optional } = masterFields(kind);
  const keys = Object.keys(spec.labels);
  const [form, setForm] = useState<Record<string, string>>(() => Object.fromEntries(keys.map((k) => [k, record?.[k] === null || record?.[k] === undefined ? '' : String(record[k])])));
  const [error, setError] = useState<string | null>(null);
  const save = async () => {
    try {
      const body = masterBody(kind, form);
      if (record) await master.update.mutateAsync({ id: record.id, body });
      else await master.create.mutateAsync(body);
      onClose();
    } catch {
      setError("Couldn't save. Try again.");
    }
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{spec.title[record ? 1 : 0]}</DialogTitle>
          <DialogDescription>{spec.description}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          {[...required, ...optional].filter((k) => keys.includes(k)).sort((a, b) => keys.indexOf(a) - keys.indexOf(b)).map((k) => (
            <TextField key={k} label={spec.labels[k]} type={k === 'rank' ? 'number' : 'text'} placeholder={spec.placeholders?.[k]} value={form[k] ?? ''} onChange={(v) => setForm((f) => ({ ...f, [k]: v }))} />
          ))}
        </div>
        {error && <p role="alert" className="text-sm text-error">{error}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={onClose}>Cancel</Button>
          <Button disabled={busy || !masterValid(kind, form)} onClick={() => void save()}>{record ? 'Save' : 'Create'}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function OrgNode({ node, depth }: { node: OrgChartNode; depth: number }) {
  const facts = [node.designation, node.department].filter(Boolean).join(' · ') || '—';
  return (
    <li>
      <div className="flex items-center gap-3 rounded-lg border border-border bg-surface p-3" style={{ marginLeft: depth * 24 }} data-testid="org-node">
        <span className="flex size-9 items-center justify-center rounded-full bg-primary/15 font-semibold">{(node.name[0] ?? '?').toUpperCase()}</span>
        <div>
          <p className="font-medium">{node.name}</p>
          <p className="text-sm text-text-secondary">{facts}</p>
        </div>
      </div>
      {node.children.length > 0 && (
        <ul className="mt-2 flex flex-col gap-2">
          {node.children.map((c) => <OrgNode key={c.id} node={c} depth={depth + 1} />)}
        </ul>
      )}
    </li>
  );
}

export function OrgChartPage() {
  const chart = q.useOrgChart();
  if (chart.isPending) return <ListSkeleton rows={4} />;
  if (chart.error) return <ErrorState onRetry={() => void chart.refetch()} />;
  const roots = chart.data ?? [];
  if (roots.length === 0) return <EmptyState title="No org chart yet" description="Reporting lines appear here once employees have managers assigned." />;
  return (
    <ul className="flex flex-col gap-2" aria-label="Org chart">
      {roots.map((r) => <OrgNode key={r.id} node={r} depth={0} />)}
    </ul>
  );
}
