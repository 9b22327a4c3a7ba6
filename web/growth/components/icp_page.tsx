import { useState, type ReactNode } from 'react';
import { toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { usePermissions } from '../../app/permissions';
import { growthApi } from '../api';
import { growthKeys } from '../keys';
import { growthDate } from '../lib/format';
import { ICP_INDUSTRIES, ICP_PERSONAS, ICP_WEIGHTS, icpBody, icpFormOf, newIcpForm, toggled, weightTotal, weightWarning, type IcpForm } from '../lib/icp';
import { GROWTH_SIGNALS, lowerSpaced } from '../lib/values';
import { useGrowthWrite, useIcpProfiles } from '../queries';
import type { IcpProfile } from '../types';
import { EmptyBlock, ErrorBlock, FieldLabel, GrowthBadge, GrowthButton, GrowthCard, GrowthDialog, GrowthPageHeader, LoadingBlock, TextArea, TextInput } from './ui_kit';

export const ICP_TEXT = {
  title: 'ICP Profiles',
  subtitle: 'Who should Zentrova One target? Rules live in the database — nothing is hard-coded.',
  create: 'New ICP profile',
  empty: 'No ICP profiles yet.',
  default: 'default',
  edit: 'Edit',
  delete: 'Delete',
  deleted: 'Deleted',
  saved: 'ICP saved',
  editTitle: 'Edit ICP profile',
  newTitle: 'New ICP profile',
  name: 'Name *',
  description: 'Description',
  employeeMin: 'Employee min',
  employeeMax: 'Employee max',
  countries: 'Countries (comma-separated)',
  threshold: 'Score threshold (0–100)',
  industries: 'Industries',
  personas: 'Personas',
  signals: 'Required signals',
  excluded: 'Excluded industries',
  weights: (total: number) => `Scoring weights (total ${total} — should be 100)`,
  setDefault: 'Set as default ICP',
  save: 'Save ICP profile',
  saving: 'Saving…',
};

/** The settings-icp screen: one card per profile and the editor. */
export function GrowthIcpProfiles() {
  const profiles = useIcpProfiles();
  const permissions = usePermissions();
  const [editing, setEditing] = useState<{ id: string | null; form: IcpForm } | null>(null);
  const remove = useGrowthWrite((id: string) => growthApi.deleteIcp(id), () => [growthKeys.icp()]);
  const canCreate = permissions.can('growth.icp.create');

  let body: ReactNode;
  if (profiles.isPending) body = <LoadingBlock />;
  else if (profiles.isError) body = <ErrorBlock error={profiles.error} onRetry={() => void profiles.refetch()} />;
  else if (profiles.data.length === 0) body = <EmptyBlock title={ICP_TEXT.empty} />;
  else
    body = (
      <div className="grid gap-3 lg:grid-cols-2">
        {profiles.data.map((p) => (
          <IcpCard
            key={p.id}
            profile={p}
            canEdit={permissions.can('growth.icp.edit')}
            canDelete={permissions.can('growth.icp.delete')}
            onEdit={() => setEditing({ id: p.id, form: icpFormOf(p) })}
            onDelete={() => remove.mutate(p.id, { onSuccess: () => toast.success(ICP_TEXT.deleted), onError: (e) => toast.error(humanizeError(e)) })}
          />
        ))}
      </div>
    );

  return (
    <div>
      <GrowthPageHeader
        title={ICP_TEXT.title}
        subtitle={ICP_TEXT.subtitle}
        actions={canCreate && <GrowthButton onClick={() => setEditing({ id: null, form: newIcpForm() })}>{ICP_TEXT.create}</GrowthButton>}
      />
      {body}
      {editing && <IcpEditor key={editing.id ?? 'new'} id={editing.id} initial={editing.form} onClose={() => setEditing(null)} />}
    </div>
  );
}

function Chip({ tone, children }: { tone: 'blue' | 'neutral' | 'amber'; children: ReactNode }) {
  return <GrowthBadge tone={tone}>{children}</GrowthBadge>;
}

function IcpCard({ profile: p, canEdit, canDelete, onEdit, onDelete }: { profile: IcpProfile; canEdit: boolean; canDelete: boolean; onEdit: () => void; onDelete: () => void }) {
  const list = (items: string[]) => (items.length ? items.join(', ') : 'any');
  return (
    <GrowthCard>
      <div className="flex items-start justify-between gap-2" data-testid={`icp-${p.id}`}>
        <div className="min-w-0">
          <h2 className="flex items-center gap-2 font-semibold text-text">
            {p.name}
            {p.isDefault && <GrowthBadge tone="blue">{ICP_TEXT.default}</GrowthBadge>}
          </h2>
          <p className="text-xs text-text-secondary">
            {p.description ? `${p.description} · updated ` : 'updated '}
            {growthDate(p.updatedAt ?? p.createdAt)}
          </p>
        </div>
        <div className="flex shrink-0 gap-1">
          {canEdit && (
            <GrowthButton tone="secondary" onClick={onEdit}>
              {ICP_TEXT.edit}
            </GrowthButton>
          )}
          {canDelete && !p.isDefault && (
            <GrowthButton tone="danger" onClick={onDelete}>
              {ICP_TEXT.delete}
            </GrowthButton>
          )}
        </div>
      </div>
      <div className="mt-3 flex flex-wrap gap-1.5">
        <Chip tone="blue">{`${p.employeeMin ?? ''}–${p.employeeMax ?? ''} employees`}</Chip>
        <Chip tone="neutral">{p.countries.length ? p.countries.join(', ') : 'any country'}</Chip>
        <Chip tone="amber">{`threshold ≥ ${p.scoreThreshold}`}</Chip>
      </div>
      <div className="mt-2 flex flex-col gap-0.5 text-xs text-text-secondary">
        <p>{`Industries: ${list(p.industries)}`}</p>
        <p>{`Personas: ${list(p.personas)}`}</p>
        {p.excludedIndustries.length > 0 && <p>{`Excluded: ${p.excludedIndustries.join(', ')}`}</p>}
      </div>
    </GrowthCard>
  );
}

function Toggles({ label, options, chosen, onToggle, show = (v: string) => v }: { label: string; options: readonly string[]; chosen: string[]; onToggle: (v: string) => void; show?: (v: string) => string }) {
  return (
    <fieldset className="flex flex-col gap-1">
      <legend className="mb-1 text-xs font-medium text-text-secondary">{label}</legend>
      <div className="flex flex-wrap gap-1.5">
        {options.map((o) => {
          const on = chosen.includes(o);
          return (
            <button
              key={o}
              type="button"
              aria-pressed={on}
              onClick={() => onToggle(o)}
              className={on ? 'rounded-full border border-primary bg-primary/10 px-2.5 py-0.5 text-xs text-primary' : 'rounded-full border border-border px-2.5 py-0.5 text-xs text-text-secondary hover:bg-border/40'}
            >
              {show(o)}
            </button>
          );
        })}
      </div>
    </fieldset>
  );
}

const numberOf = (text: string) => {
  const n = Number(text);
  return Number.isFinite(n) ? n : 0;
};

function IcpEditor({ id, initial, onClose }: { id: string | null; initial: IcpForm; onClose: () => void }) {
  const [form, setForm] = useState(initial);
  const save = useGrowthWrite((body: ReturnType<typeof icpBody>) => (id ? growthApi.updateIcp(id, body) : growthApi.createIcp(body)), () => [growthKeys.icp()]);
  const set = <K extends keyof IcpForm>(key: K, value: IcpForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const total = weightTotal(form.weights);
  const warning = weightWarning(total);
  const submit = () =>
    save.mutate(icpBody(form), {
      onSuccess: () => {
        toast.success(ICP_TEXT.saved);
        onClose();
      },
      onError: (e) => toast.error(humanizeError(e)),
    });

  return (
    <GrowthDialog open onClose={onClose} title={id ? ICP_TEXT.editTitle : ICP_TEXT.newTitle} wide>
      <form
        className="flex max-h-[70vh] flex-col gap-4 overflow-y-auto pr-1"
        onSubmit={(e) => {
          e.preventDefault();
          if (form.name.trim()) submit();
        }}
      >
        <div className="grid gap-3 md:grid-cols-2">
          <FieldLabel label={ICP_TEXT.name}>
            <TextInput value={form.name} onChange={(e) => set('name', e.target.value)} />
          </FieldLabel>
          <FieldLabel label={ICP_TEXT.description}>
            <TextInput value={form.description} onChange={(e) => set('description', e.target.value)} />
          </FieldLabel>
          <FieldLabel label={ICP_TEXT.employeeMin}>
            <TextInput type="number" min={0} value={form.employeeMin} onChange={(e) => set('employeeMin', numberOf(e.target.value))} />
          </FieldLabel>
          <FieldLabel label={ICP_TEXT.employeeMax}>
            <TextInput type="number" min={0} value={form.employeeMax} onChange={(e) => set('employeeMax', numberOf(e.target.value))} />
          </FieldLabel>
          <FieldLabel label={ICP_TEXT.countries}>
            <TextInput value={form.countries} onChange={(e) => set('countries', e.target.value)} />
          </FieldLabel>
          <FieldLabel label={ICP_TEXT.threshold}>
            <TextInput type="number" min={0} max={100} value={form.scoreThreshold} onChange={(e) => set('scoreThreshold', numberOf(e.target.value))} />
          </FieldLabel>
        </div>
        <Toggles label={ICP_TEXT.industries} options={ICP_INDUSTRIES} chosen={form.industries} onToggle={(v) => set('industries', toggled(form.industries, v))} />
        <Toggles label={ICP_TEXT.personas} options={ICP_PERSONAS} chosen={form.personas} onToggle={(v) => set('personas', toggled(form.personas, v))} />
        <Toggles
          label={ICP_TEXT.signals}
          options={GROWTH_SIGNALS.map(([code]) => code)}
          chosen={form.requiredSignals}
          onToggle={(v) => set('requiredSignals', toggled(form.requiredSignals, v))}
          show={lowerSpaced}
        />
        <FieldLabel label={ICP_TEXT.excluded}>
          <TextArea rows={2} value={form.excludedIndustries} onChange={(e) => set('excludedIndustries', e.target.value)} />
        </FieldLabel>
        <fieldset className="flex flex-col gap-2">
          <legend className="mb-1 text-xs font-medium text-text-secondary">{ICP_TEXT.weights(total)}</legend>
          <div className="grid grid-cols-2 gap-2 md:grid-cols-4">
            {ICP_WEIGHTS.map(([name, label]) => (
              <FieldLabel key={name} label={label}>
                <TextInput
                  type="number"
                  min={0}
                  max={100}
                  value={form.weights[name]}
                  onChange={(e) => set('weights', { ...form.weights, [name]: numberOf(e.target.value) })}
                />
              </FieldLabel>
            ))}
          </div>
          {warning && (
            <p role="status" className="text-xs text-warning">
              {warning}
            </p>
          )}
        </fieldset>
        <label className="flex items-center gap-2 text-sm text-text">
          <input type="checkbox" checked={form.isDefault} onChange={(e) => set('isDefault', e.target.checked)} />
          {ICP_TEXT.setDefault}
        </label>
        <div className="flex justify-end">
          <GrowthButton type="submit" disabled={!form.name.trim() || save.isPending}>
            {save.isPending ? ICP_TEXT.saving : ICP_TEXT.save}
          </GrowthButton>
        </div>
      </form>
    </GrowthDialog>
  );
}
