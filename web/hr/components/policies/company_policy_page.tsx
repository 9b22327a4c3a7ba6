import { useEffect, useMemo, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { AlertTriangle, CheckCircle2, ChevronRight, Download, Filter, Home, Maximize2, MoreHorizontal } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { saveBlobToDisk, uploadFile } from '../../../app/files';
import { useAppStore } from '../../../app/navigation';
import {
  Badge, Button, Dialog, DialogContent, DialogTitle, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, EmptyState, Input, cn, toastError,
} from '@zentrova-one/ui';
import * as policyApi from '../../api/policies';
import { useMyEmployee, usePolicyAssignments } from '../../queries';
import { signatureOf, transactionId, type PolicyAssignment } from '../../lib/policies/admin';
import {
  SCAN_TEXT, SECTIONS, acknowledgementText, actionLabel, assignedVersion, bannerOf, bannerTitle, calendarDay, canSign, categoryOf, daysRemaining, deadlineLine,
  documentFileName, filterSigning, firstLine, inSection, isActionable, isDone, ownPublished, scanVerdict, signingCategories, signingStatusLabel, versionText,
  type SignatureValue, type SigningSection,
} from '../../lib/policies/signing';
import { decodeBase64 } from './policy_detail_dialog';
import { usePolicyOrganisation } from './policy_common';
import { PolicyPdfViewer } from './policy_pdf_viewer';
import { SignaturePad } from './signature_pad';

const SCAN_READS = 30;
const SCAN_GAP_MS = 1000;
const pdfBlob = (b64: string) => new Blob([decodeBase64(b64) as BlobPart], { type: 'application/pdf' });
const time = (iso: string | null | undefined) => (iso ? new Date(iso).toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' }) : '—');
/** A signing step that stops with its own text. */
class SigningStop extends Error {}
const wait = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** The employee's company policies: read, acknowledge and sign, or view what was signed. */
export function CompanyPolicyPage() {
  const queryClient = useQueryClient();
  const { zone } = usePolicyOrganisation();
  const listQuery = usePolicyAssignments();
  const mine = useMyEmployee();
  const me = mine.data as { id?: string; firstName?: string; lastName?: string } | null | undefined;
  const loaded = listQuery.isSuccess && (mine.isSuccess || mine.isError);
  const all = useMemo(() => ownPublished((listQuery.data ?? []) as unknown as PolicyAssignment[], me?.id), [listQuery.data, me?.id]);
  const [, tick] = useState(0);
  const [openId, setOpenId] = useState<string | null>(null);
  const [section, setSection] = useState<SigningSection>('all');
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState('');
  const [nearestFirst, setNearestFirst] = useState(false);
  const [busy, setBusy] = useState(false);
  const now = Date.now();
  const refetch = () => queryClient.invalidateQueries({ queryKey: ['hrms', 'policy-assignments'] });

  useEffect(() => {
    const id = setInterval(() => tick((n) => n + 1), 60_000);
    return () => clearInterval(id);
  }, []);

  const open = async (a: PolicyAssignment) => {
    if (isActionable(a)) {
      setBusy(true);
      try {
        await policyApi.viewPolicyAssignment(a.id);
      } catch (e) {
        toastError(e);
      } finally {
        setBusy(false);
        void refetch();
      }
    }
    setOpenId(a.id);
  };

  // A notification or link names an assignment: open it once the list and the own record are in.
  useEffect(() => {
    if (!loaded) return;
    const pending = useAppStore.getState().pendingPolicyAssignmentId;
    if (!pending) return;
    useAppStore.setState({ pendingPolicyAssignmentId: null });
    const a = all.find((x) => x.id === pending);
    if (a) void open(a);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loaded, all]);

  const opened = openId ? all.find((a) => a.id === openId) : undefined;
  if (opened) return <PolicySigning a={opened} fullName={[me?.firstName, me?.lastName].filter(Boolean).join(' ')} zone={zone} onBack={() => setOpenId(null)} refetch={refetch} />;

  const banner = bannerOf(all);
  const inThis = all.filter((a) => inSection(a, section, zone, now));
  const shown = filterSigning(inThis, { search, category, nearestFirst });
  const count = (s: SigningSection) => all.filter((a) => inSection(a, s, zone, now)).length;
  const sectionLabel = SECTIONS.find(([s]) => s === section)![1];
  const problem = listQuery.error ?? mine.error;

  return (
    <div className="space-y-4 p-4">
      <nav aria-label="Breadcrumb" className="flex items-center gap-1 text-sm text-text-secondary">
        <Home aria-hidden className="size-4" /><ChevronRight aria-hidden className="size-3" />HRMS<ChevronRight aria-hidden className="size-3" /><span className="text-text">Company Policy</span>
      </nav>
      <div>
        <h1 className="text-xl font-semibold text-text">Company Policy</h1>
        <p className="text-sm text-text-secondary">Read, acknowledge and electronically sign company policies.</p>
      </div>
      {problem && <p role="alert" className="text-sm text-error">{humanizeError(problem)}</p>}
      {loaded && (banner ? (
        <div className="flex items-center justify-between rounded-md border border-amber-300 bg-amber-50 p-3">
          <div>
            <p className="font-medium text-amber-900">{bannerTitle(banner.count)}</p>
            <p className="text-sm text-amber-800">Please review and complete them by the due date to stay compliant.</p>
          </div>
          <Button disabled={busy} onClick={() => void open(banner.first)}>Review Now</Button>
        </div>
      ) : (
        <div className="rounded-md border border-emerald-300 bg-emerald-50 p-3">
          <p className="font-medium text-emerald-900">You're all up to date</p>
          <p className="text-sm text-emerald-800">No company policies currently require your signature.</p>
        </div>
      ))}
      <div className="grid grid-cols-2 gap-2 md:grid-cols-5">
        {([['all', 'Total Policies'], ['action', 'Action Required'], ['pending', 'Pending Signature'], ['done', 'Signed & Completed'], ['overdue', 'Overdue']] as const).map(([s, label]) => (
          <button key={s} type="button" onClick={() => setSection(s)} className={cn('rounded-md border p-3 text-left', section === s ? 'border-primary' : 'border-border')}>
            <span className="block text-xs text-text-secondary">{label}</span>
            <span className="text-2xl font-semibold text-text">{count(s)}</span>
          </button>
        ))}
      </div>
      <div role="tablist" aria-label="Company Policy sections" className="flex flex-wrap gap-1 border-b border-border">
        {SECTIONS.map(([s, label]) => (
          <button key={s} type="button" role="tab" aria-selected={section === s} onClick={() => setSection(s)} className={cn('px-3 py-2 text-sm', section === s ? 'border-b-2 border-primary font-medium text-text' : 'text-text-secondary')}>
            {label} <Badge>{count(s)}</Badge>
          </button>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <h2 className="mr-auto font-medium text-text">{`${sectionLabel} (${shown.length})`}</h2>
        <Input className="w-64" aria-label="Search policies" placeholder="Search policies…" value={search} onChange={(e) => setSearch(e.target.value)} />
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="secondary"><Filter aria-hidden className="size-4" /> Filter{category ? `: ${category}` : ''}</Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent>
            <DropdownMenuItem onSelect={() => setCategory('')}>All categories</DropdownMenuItem>
            {signingCategories(all).map((c) => <DropdownMenuItem key={c} onSelect={() => setCategory(c)}>{c}</DropdownMenuItem>)}
            <DropdownMenuItem onSelect={() => setNearestFirst((v) => !v)}>{nearestFirst ? '✓ ' : ''}Nearest deadline first</DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      {!listQuery.isSuccess && !problem ? (
        <p className="text-sm text-text-secondary">Loading Company Policy…</p>
      ) : shown.length === 0 ? (
        search || category
          ? <EmptyState title="No matching policies" description="Try a different search or category filter." />
          : <EmptyState title="No policies in this section" description="Assigned company policies will appear here." />
      ) : (
        <div className="overflow-x-auto">
          <table className="w-full text-left text-sm" aria-label="Company policies">
            <thead className="text-xs text-text-secondary uppercase">
              <tr>{['Policy', 'Category', 'Version', 'Assigned Date', 'Effective Date', 'Signature Due Date', 'Days Remaining', 'Status', 'Action', ''].map((h) => <th key={h} className="px-2 py-1">{h}</th>)}</tr>
            </thead>
            <tbody>
              {shown.map((a) => {
                const days = daysRemaining(a, zone, now);
                const title = a.policy?.title ?? '—';
                return (
                  <tr key={a.id} className="border-t border-border">
                    <td className="px-2 py-2"><span className="font-medium text-text">{title}</span><span className="block max-w-xs truncate text-xs text-text-secondary">{firstLine(a)}</span></td>
                    <td className="px-2 py-2">{categoryOf(a)}</td>
                    <td className="px-2 py-2">{versionText(a)}</td>
                    <td className="px-2 py-2">{calendarDay(a.assignedAt)}</td>
                    <td className="px-2 py-2">{calendarDay(assignedVersion(a)?.effectiveDate)}</td>
                    <td className="px-2 py-2">{calendarDay(a.dueDate)}</td>
                    <td className={cn('px-2 py-2', days.warn && 'text-warning')}>{days.text}</td>
                    <td className="px-2 py-2">{signingStatusLabel(a, zone, now)}{isDone(a) && <span className="block text-xs text-text-secondary">Signed on: {time(a.signedAt)}</span>}</td>
                    <td className="px-2 py-2"><Button size="sm" disabled={busy || (!isDone(a) && !isActionable(a))} onClick={() => void open(a)}>{actionLabel(a)}</Button></td>
                    <td className="px-2 py-2">
                      <DropdownMenu>
                        <DropdownMenuTrigger asChild><Button size="sm" variant="ghost" aria-label={`More actions for ${title}`}><MoreHorizontal aria-hidden className="size-4" /></Button></DropdownMenuTrigger>
                        <DropdownMenuContent>
                          <DropdownMenuItem onSelect={() => void open(a)}>View policy details</DropdownMenuItem>
                          {isDone(a) && <DropdownMenuItem onSelect={() => void saveSigned(a).catch((e) => toastError(e))}>Download signed PDF</DropdownMenuItem>}
                        </DropdownMenuContent>
                      </DropdownMenu>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}

async function saveSigned(a: PolicyAssignment) {
  const doc = await policyApi.getPolicySignedDocument(a.id);
  await saveBlobToDisk(pdfBlob(String(doc.document ?? '')), `signed-company-policy-${a.id}.pdf`);
}

function PolicySigning({ a, fullName, zone, onBack, refetch }: { a: PolicyAssignment; fullName: string; zone: string; onBack: () => void; refetch: () => Promise<unknown> }) {
  const done = isDone(a);
  const actionable = isActionable(a);
  const title = a.policy?.title ?? 'Policy';
  const version = assignedVersion(a);
  const [doc, setDoc] = useState<{ blob: Blob | null; error: string | null }>({ blob: null, error: null });
  const [attempt, setAttempt] = useState(0);
  const [allDrawn, setAllDrawn] = useState(false);
  const [ticked, setTicked] = useState(false);
  const [signature, setSignature] = useState<SignatureValue>({ method: 'draw', signerName: fullName, file: null });
  const [uploaded, setUploaded] = useState<{ file: File; id: string } | null>(null);
  const [step, setStep] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [expanded, setExpanded] = useState(false);

  useEffect(() => {
    let live = true;
    setDoc({ blob: null, error: null });
    (done ? policyApi.getPolicySignedDocument(a.id) : policyApi.getPolicyDocument(a.id))
      .then((d) => live && setDoc({ blob: pdfBlob(String(d.document ?? '')), error: null }))
      .catch((e: unknown) => live && setDoc({ blob: null, error: humanizeError(e) }));
    return () => {
      live = false;
    };
  }, [a.id, done, attempt]);

  const acknowledge = async () => {
    setBusy(true);
    setError(null);
    try {
      await policyApi.acknowledgePolicyAssignment(a.id);
      setTicked(true);
    } catch (e) {
      setError(humanizeError(e));
    } finally {
      setBusy(false);
      void refetch();
    }
  };

  const sign = async () => {
    setBusy(true);
    setError(null);
    try {
      let fileId: string | undefined;
      if (signature.method !== 'type') {
        if (!signature.file) throw new SigningStop('Draw or upload your signature before submitting.');
        setStep('Checking signature…');
        fileId = uploaded?.file === signature.file ? uploaded.id : undefined;
        if (!fileId) {
          const record = await uploadFile(signature.file, { resourceType: 'policy_signature', resourceId: a.id, metadata: { policyTitle: title } });
          fileId = record.id;
          setUploaded({ file: signature.file, id: record.id });
        }
        let clean = false;
        for (let read = 0; read < SCAN_READS && !clean; read++) {
          if (read > 0) await wait(SCAN_GAP_MS);
          const verdict = scanVerdict(await policyApi.getFileRecord(fileId));
          if (typeof verdict === 'object') throw new SigningStop(verdict.stop);
          clean = verdict === 'clean';
        }
        if (!clean) throw new SigningStop(SCAN_TEXT.waiting);
      }
      setStep('Signing & storing PDF…');
      await policyApi.signPolicyAssignment(a.id, {
        policyVersionId: String(a.policyVersionId), acknowledged: true, signerName: signature.signerName.trim(), signatureMethod: signature.method, ...(fileId ? { signatureFileId: fileId } : {}),
      });
      onBack();
    } catch (e) {
      setError(e instanceof SigningStop ? e.message : humanizeError(e));
    } finally {
      setBusy(false);
      setStep(null);
      void refetch();
    }
  };

  const days = deadlineLine(a, zone);
  const moved = a.originalDueDate && a.dueDate && a.originalDueDate.slice(0, 10) !== a.dueDate.slice(0, 10);
  const isTicked = ticked || Boolean(a.acknowledgedAt);
  const ready = canSign(a, { busy, ticked: isTicked, signature, allPagesDrawn: allDrawn });
  const viewer = doc.blob ? <PolicyPdfViewer blob={doc.blob} title={done ? `Signed ${title}` : title} onAllPagesDrawn={setAllDrawn} /> : null;

  return (
    <div className="space-y-4 p-4">
      <nav aria-label="Breadcrumb" className="flex items-center gap-1 text-sm text-text-secondary">
        <Home aria-hidden className="size-4" /><ChevronRight aria-hidden className="size-3" />HRMS<ChevronRight aria-hidden className="size-3" />
        <button type="button" className="underline" onClick={onBack}>Company Policy</button><ChevronRight aria-hidden className="size-3" /><span className="text-text">{title}</span>
      </nav>
      <div className="flex flex-wrap items-start gap-2">
        <div className="mr-auto">
          <h1 className="text-xl font-semibold text-text">{title} <Badge>{versionText(a)}</Badge></h1>
          <p className="text-sm text-text-secondary">{`${categoryOf(a)} · Company Policy`}</p>
        </div>
        <Button variant="secondary" disabled={!doc.blob} onClick={() => doc.blob && void saveBlobToDisk(doc.blob, documentFileName(a)).catch((e) => toastError(e))}><Download aria-hidden className="size-4" /> Download</Button>
        <Button variant="ghost" aria-label="Expand document" disabled={!doc.blob} onClick={() => setExpanded(true)}><Maximize2 aria-hidden className="size-4" /></Button>
      </div>
      <dl className="grid grid-cols-2 gap-2 text-sm md:grid-cols-4">
        {([['Category', categoryOf(a)], ['Assigned Date', calendarDay(a.assignedAt)], ['Effective Date', calendarDay(version?.effectiveDate)], ['Signature Due Date', calendarDay(a.dueDate)]] as const).map(([k, v]) => (
          <div key={k}><dt className="text-xs text-text-secondary">{k}</dt><dd className="text-text">{v}</dd></div>
        ))}
      </dl>
      {!done && (
        <p className="flex items-center gap-2 text-sm"><AlertTriangle aria-hidden className="size-4 text-warning" />{days}{moved && <span className="text-text-secondary">{` · Original deadline: ${calendarDay(a.originalDueDate)}`}</span>}</p>
      )}
      <div className="grid gap-4 lg:grid-cols-[1fr_22rem]">
        <div>
          {doc.error ? (
            <div role="alert" className="space-y-2 text-sm"><p className="text-error">{doc.error}</p><Button size="sm" variant="secondary" onClick={() => setAttempt((n) => n + 1)}>Retry document</Button></div>
          ) : viewer ?? <p className="text-sm text-text-secondary">Loading policy document…</p>}
        </div>
        <aside className="space-y-3 rounded-md border border-border p-4">
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          {done ? (
            <div><p className="flex items-center gap-2 font-medium text-emerald-700"><CheckCircle2 aria-hidden className="size-4" /> Signed & Completed</p><p className="text-sm text-text-secondary">The signature and signed PDF have been securely stored. Reminders have stopped.</p></div>
          ) : (
            <div><p className="font-medium text-text">Your Action: Review & Sign</p><p className="text-sm text-text-secondary">Read the policy, acknowledge your agreement and provide your electronic signature.</p></div>
          )}
          <section>
            <h3 className="text-sm font-medium text-text">Read & Review</h3>
            <p className="text-sm text-text-secondary">{a.firstViewedAt ? `You opened and viewed the policy. ${time(a.firstViewedAt)}` : 'Review the complete policy document.'}</p>
          </section>
          <section>
            <h3 className="text-sm font-medium text-text">Acknowledge</h3>
            {done ? (
              <p className="text-sm text-text-secondary">Acknowledged {time(a.acknowledgedAt)}</p>
            ) : (
              <label className="flex items-start gap-2 text-sm">
                <input type="checkbox" checked={isTicked} disabled={busy || isTicked || !allDrawn || !actionable} onChange={() => void acknowledge()} />
                <span>{acknowledgementText(a)}</span>
              </label>
            )}
          </section>
          <section className="space-y-2">
            <h3 className="text-sm font-medium text-text">Electronic Signature</h3>
            {done ? (
              <>
                <p className="text-sm text-text-secondary">Signed on {time(a.signedAt)}</p>
                <p className="text-sm">Transaction reference <span className="font-mono">{signatureOf(a) ? transactionId(a) : '—'}</span></p>
                <Button size="sm" variant="secondary" disabled={busy} onClick={() => void saveSigned(a).catch((e) => setError(humanizeError(e)))}>Download signed PDF</Button>
              </>
            ) : (
              <SignaturePad fullName={fullName} disabled={busy || !actionable} onChange={setSignature} />
            )}
          </section>
          {actionable ? (
            <>
              <p className="text-xs text-text-secondary">By selecting Sign & Submit, you apply your electronic signature to this version. Reminders stop only after the signed PDF has been stored successfully.</p>
              <div className="flex gap-2">
                <Button disabled={!ready} onClick={() => void sign()}>{step ?? (busy ? 'Please wait…' : 'Sign & Submit')}</Button>
                <Button variant="ghost" disabled={busy} onClick={onBack}>Cancel</Button>
              </div>
            </>
          ) : (
            <Button variant="ghost" onClick={onBack}> Back to policies</Button>
          )}
        </aside>
      </div>
      <Dialog open={expanded} onOpenChange={setExpanded}>
        <DialogContent className="max-w-5xl">
          <DialogTitle>{title}</DialogTitle>
          {doc.blob && <PolicyPdfViewer blob={doc.blob} title={done ? `Signed ${title}` : title} />}
        </DialogContent>
      </Dialog>
    </div>
  );
}
