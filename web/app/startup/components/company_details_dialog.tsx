import { useMemo, useState, type FormEvent } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../api';
import type { Organisation } from '../../api';
import { companyDetailsProblem, trimmedCompanyDetails, type CompanyDetails } from '../lib/company_details_checks';
import { defaultTimeZone, deviceTimeZone, platformTimeZones, timeZoneChoices, timeZoneLabel } from '../lib/time_zones';
import { useUpdateOrganisationProfile } from '../queries';

export const COMPANY_DETAILS_TEXT = {
  title: 'Company details',
  description: "Provide your company's statutory details. These are printed on generated documents such as payslips.",
  companyName: 'Company name',
  cin: 'CIN',
  cinPlaceholder: 'Corporate Identity Number',
  gstin: 'GSTIN',
  gstinPlaceholder: 'GST Identification Number',
  address: 'Registered address',
  addressPlaceholder: 'Registered office address printed on payslips',
  timezone: 'Timezone',
  timezoneNote: 'Dates and times across the app — including MOM emails — are shown in this zone for everyone in the organisation.',
  save: 'Save and continue',
  saving: 'Saving company details…',
  saved: 'Company details saved',
  failed: "Couldn't save the company details — please try again.",
};
const T = COMPANY_DETAILS_TEXT;

const fieldClass = 'flex flex-col gap-1.5 text-sm font-medium text-text';

/** The statutory details asked right after an organisation is created; it cannot be dismissed. */
export function CompanyDetailsDialog({ organisation, onSaved }: { organisation: Organisation; onSaved(): void }) {
  const known = useMemo(platformTimeZones, []);
  const [details, setDetails] = useState<CompanyDetails>(() => ({
    companyName: organisation.name,
    cin: '',
    gstin: '',
    address: '',
    timezone: defaultTimeZone(known, deviceTimeZone()),
  }));
  const zones = useMemo(() => timeZoneChoices(known, details.timezone), [known, details.timezone]);
  const [error, setError] = useState<string | null>(null);
  const update = useUpdateOrganisationProfile();
  const set = (patch: Partial<CompanyDetails>) => setDetails((d) => ({ ...d, ...patch }));

  async function save(e: FormEvent) {
    e.preventDefault();
    if (update.isPending) return;
    const problem = companyDetailsProblem(details);
    setError(problem);
    if (problem) return;
    try {
      await update.mutateAsync({ id: organisation.id, profile: trimmedCompanyDetails(details) });
      toast.success(T.saved);
      onSaved();
    } catch (failure) {
      setError(humanizeError(failure, T.failed));
    }
  }

  return (
    <Dialog open>
      <DialogContent
        data-testid="company-details"
        className="max-w-lg"
        dismissible={false}
      >
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.description}</DialogDescription>
        </DialogHeader>
        <form noValidate onSubmit={save} className="flex flex-col gap-4">
          <label className={fieldClass}>
            {T.companyName}
            <Input value={details.companyName} onChange={(e) => set({ companyName: e.target.value })} />
          </label>
          <div className="grid gap-4 sm:grid-cols-2">
            <label className={fieldClass}>
              {T.cin}
              <Input value={details.cin} placeholder={T.cinPlaceholder} onChange={(e) => set({ cin: e.target.value })} />
            </label>
            <label className={fieldClass}>
              {T.gstin}
              <Input value={details.gstin} placeholder={T.gstinPlaceholder} onChange={(e) => set({ gstin: e.target.value })} />
            </label>
          </div>
          <label className={fieldClass}>
            {T.address}
            <textarea
              value={details.address}
              placeholder={T.addressPlaceholder}
              rows={3}
              onChange={(e) => set({ address: e.target.value })}
              className="rounded-md border border-border bg-surface-elevated px-3 py-2 text-sm text-text placeholder:text-text-muted focus-visible:border-primary focus-visible:ring-2 focus-visible:ring-primary/30 focus-visible:outline-none"
            />
          </label>
          <label className={fieldClass}>
            {T.timezone}
            <select
              value={details.timezone}
              onChange={(e) => set({ timezone: e.target.value })}
              className="h-9 rounded-md border border-border bg-surface-elevated px-2 text-sm text-text focus-visible:border-primary focus-visible:outline-none"
            >
              {zones.map((zone) => (
                <option key={zone} value={zone}>
                  {timeZoneLabel(zone)}
                </option>
              ))}
            </select>
            <span className="text-xs font-normal text-text-muted">{T.timezoneNote}</span>
          </label>
          {error && (
            <p role="alert" className="text-sm text-error">
              {error}
            </p>
          )}
          <Button type="submit" disabled={update.isPending} className="h-10">
            {update.isPending ? T.saving : T.save}
          </Button>
        </form>
      </DialogContent>
    </Dialog>
  );
}
