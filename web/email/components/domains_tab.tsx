// The "Domains & DNS" tab: add the organisation's mail domains, prove ownership with a TXT record,
// read what DNS says about a domain, and walk through the mail records the server asks it to publish.
import { useState, type FormEvent } from 'react';
import { Copy } from 'lucide-react';
import { Badge, Button, Card, CardHeader, CardTitle, Input } from '@zentrova-one/ui';
import { copyToClipboard } from '../../app/bridge';
import { emailApi } from '../api';
import { DOMAINS_TEXT as TEXT, detectionLines, statusTone } from '../lib/domains';
import { useDomainChange, useDomains } from '../queries';
import type { EmailDnsDetection, EmailDomain } from '../types';

const StatusPill = ({ status }: { status: string }) => <Badge variant={statusTone(status)}>{status}</Badge>;

export function DomainsTab() {
  const domains = useDomains();
  const [name, setName] = useState('');
  const [openId, setOpenId] = useState<string | null>(null);
  const [detections, setDetections] = useState<Record<string, EmailDnsDetection>>({});
  const add = useDomainChange(emailApi.createDomain);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (!trimmed) return;
    add.mutate(trimmed, { onSuccess: () => setName('') });
  };

  const open = (domains.data ?? []).find((d) => d.id === openId);
  return (
    <div className="grid gap-4">
      <Card>
        <CardHeader><CardTitle>{TEXT.card}</CardTitle></CardHeader>
        <form className="mb-3 flex gap-2" onSubmit={submit}>
          <Input aria-label="Domain name" placeholder={TEXT.placeholder} value={name} onChange={(e) => setName(e.target.value)} className="max-w-xs" />
          <Button type="submit" disabled={add.isPending}>{TEXT.add}</Button>
        </form>
        <ul className="grid gap-1">
          {(domains.data ?? []).map((d) => (
            <li key={d.id}>
              <button
                type="button"
                aria-expanded={d.id === openId}
                onClick={() => setOpenId(d.id === openId ? null : d.id)}
                className="flex w-full items-center gap-3 rounded px-2 py-1.5 text-left text-sm hover:bg-border/40"
              >
                <span className="font-medium">{d.name}</span>
                <StatusPill status={d.status} />
              </button>
            </li>
          ))}
        </ul>
      </Card>
      {open && (
        <DomainDetail
          key={open.id}
          domain={open}
          detection={detections[open.id]}
          onDetected={(d) => setDetections((all) => ({ ...all, [open.id]: d }))}
        />
      )}
    </div>
  );
}

function DomainDetail({ domain, detection, onDetected }: { domain: EmailDomain; detection: EmailDnsDetection | undefined; onDetected: (d: EmailDnsDetection) => void }) {
  const verify = useDomainChange(emailApi.verifyDomain);
  const detect = useDomainChange(emailApi.detectDns);
  const propose = useDomainChange(emailApi.proposeRecords);
  const reconcile = useDomainChange(emailApi.reconcileDomain);
  const apply = useDomainChange((recordId: string) => emailApi.applyRecords(domain.id, [recordId]));
  const verified = domain.status === 'verified';

  return (
    <Card aria-label={`${domain.name}${TEXT.detailSuffix}`}>
      <CardHeader>
        <CardTitle>{domain.name}{TEXT.detailSuffix}</CardTitle>
        <Button variant="secondary" size="sm" disabled={detect.isPending} onClick={() => detect.mutate(domain.id, { onSuccess: onDetected })}>{TEXT.detect}</Button>
      </CardHeader>
      <div className="grid gap-4 text-sm">
        {!verified && (
          <div className="grid gap-2 rounded border border-border p-3">
            <p>{TEXT.verifyBox}</p>
            <div className="flex items-center gap-2">
              <code className="rounded bg-border/40 px-2 py-1 break-all">{domain.verificationToken}</code>
              <Button variant="ghost" size="sm" aria-label={TEXT.copy} onClick={() => void copyToClipboard(domain.verificationToken)}><Copy className="size-4" /></Button>
            </div>
            <div><Button size="sm" disabled={verify.isPending} onClick={() => verify.mutate(domain.id)}>{TEXT.verify}</Button></div>
          </div>
        )}
        {detection && (
          <div className="grid gap-1 rounded border border-border p-3" aria-label={TEXT.detected}>
            <p className="font-medium">{TEXT.detected}</p>
            {detectionLines(detection).map(([label, value]) => <p key={label}><span className="text-text-secondary">{label}</span>{value}</p>)}
          </div>
        )}
        {verified && (
          <div className="flex flex-wrap gap-2">
            <Button size="sm" disabled={propose.isPending} onClick={() => propose.mutate(domain.id)}>{TEXT.propose}</Button>
            <Button size="sm" variant="secondary" disabled={reconcile.isPending} onClick={() => reconcile.mutate(domain.id)}>{TEXT.reconcile}</Button>
          </div>
        )}
        {domain.records.length > 0 && (
          <div className="grid gap-2">
            <p className="text-text-secondary">{TEXT.recordsNote}</p>
            <ul className="grid gap-2">
              {domain.records.map((r) => (
                <li key={r.id} className="grid gap-1 rounded border border-border p-2" aria-label={`${r.type} ${r.name}`}>
                  <div className="flex items-center gap-2">
                    <span className="font-mono font-medium">{r.type}</span>
                    <span className="font-mono">{r.name}</span>
                    {r.priority !== undefined && r.priority !== null && <span className="text-text-secondary">{r.priority}</span>}
                    <StatusPill status={r.status} />
                    {r.status === 'proposed' && (
                      <Button className="ml-auto" size="sm" variant="secondary" disabled={apply.isPending} onClick={() => apply.mutate(r.id)}>{TEXT.markApplied}</Button>
                    )}
                  </div>
                  <code className="font-mono text-xs break-all text-text-secondary">{r.value}</code>
                </li>
              ))}
            </ul>
          </div>
        )}
      </div>
    </Card>
  );
}
