import { useState, type DragEvent } from 'react';
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { cn, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { useActiveOrganisation } from '../../app/query';
import { growthApi } from '../api';
import { growthKeys } from '../keys';
import { MISSING, employeeText, growthDate, relativeTime } from '../lib/format';
import { COMPANY_DRAG_TYPE, droppedCompanyId, followUpOverdue } from '../lib/pipeline';
import { GROWTH_STAGES } from '../lib/values';
import { useGrowthCampaigns } from '../queries';
import type { GrowthCompany } from '../types';
import { FitBadge, StageBadge } from './badges';
import { GrowthLink } from './growth_link';
import { ErrorBlock, GrowthBadge, GrowthPageHeader, LoadingBlock, SelectInput } from './ui_kit';

export const PIPELINE_TEXT = {
  title: 'Pipeline',
  subtitle: 'Drag cards between stages — every move is logged.',
  allCampaigns: 'All campaigns',
  dropHere: 'Drop here',
  noContact: 'no contact',
  unassigned: 'Unassigned',
  followUp: 'Follow-up ',
};

/** The pipeline board: one column per stage; a card dragged onto a column moves its company there. */
export function GrowthPipeline() {
  const active = useActiveOrganisation().id !== null;
  const client = useQueryClient();
  const [campaignId, setCampaignId] = useState('');
  const [over, setOver] = useState<string | null>(null);
  const campaigns = useGrowthCampaigns();
  const board = useQuery({ queryKey: growthKeys.pipeline(campaignId || undefined), queryFn: () => growthApi.pipelineBoard(campaignId || undefined), enabled: active });
  const move = useMutation({
    mutationFn: ({ id, toStage }: { id: string; toStage: string }) => growthApi.pipelineMove(id, { toStage }),
    meta: { suppressErrorToast: true },
    onSuccess: () => client.invalidateQueries({ queryKey: growthKeys.pipelineAll() }),
    onError: (e) => toast.error(humanizeError(e)),
  });

  const drop = (stage: string) => (e: DragEvent) => {
    e.preventDefault();
    setOver(null);
    const id = droppedCompanyId(e.dataTransfer);
    if (id) move.mutate({ id, toStage: stage });
  };

  return (
    <div className="flex h-[calc(100dvh-9rem)] min-h-96 flex-col">
      <GrowthPageHeader
        title={PIPELINE_TEXT.title}
        subtitle={PIPELINE_TEXT.subtitle}
        actions={
          <SelectInput aria-label="Campaign" value={campaignId} onChange={(e) => setCampaignId(e.target.value)}>
            <option value="">{PIPELINE_TEXT.allCampaigns}</option>
            {[...(campaigns.data ?? [])]
              .sort((a, b) => a.name.localeCompare(b.name))
              .map((c) => (
                <option key={c.id} value={c.id}>
                  {c.name}
                </option>
              ))}
          </SelectInput>
        }
      />
      {board.isPending ? (
        <LoadingBlock />
      ) : board.isError ? (
        <ErrorBlock error={board.error} onRetry={() => void board.refetch()} />
      ) : (
        <div className="flex min-h-0 flex-1 gap-3 overflow-x-auto pb-2">
          {GROWTH_STAGES.map(([stage]) => {
            const cards = board.data.columns[stage] ?? [];
            return (
              <section
                key={stage}
                aria-label={stage}
                data-testid={`column-${stage}`}
                onDragOver={(e) => {
                  e.preventDefault();
                  e.dataTransfer.dropEffect = 'move';
                  if (over !== stage) setOver(stage);
                }}
                onDragLeave={(e) => {
                  // Leaving for one of the column's own cards is not leaving the column.
                  if (!e.currentTarget.contains(e.relatedTarget as Node | null)) setOver((o) => (o === stage ? null : o));
                }}
                onDrop={drop(stage)}
                className={cn('flex w-64 shrink-0 flex-col rounded-lg border bg-surface', over === stage ? 'border-primary bg-primary/5' : 'border-border')}
              >
                <header className="flex items-center justify-between gap-2 border-b border-border p-2">
                  <StageBadge stage={stage} />
                  <GrowthBadge>{cards.length}</GrowthBadge>
                </header>
                <div className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto p-2">
                  {cards.length === 0 ? <p className="py-6 text-center text-xs text-text-muted">{PIPELINE_TEXT.dropHere}</p> : cards.map((c) => <Card key={c.id} company={c} />)}
                </div>
              </section>
            );
          })}
        </div>
      )}
    </div>
  );
}

function Card({ company: c }: { company: GrowthCompany }) {
  const contact = c.contacts?.[0];
  const overdue = followUpOverdue(c.nextFollowUpAt);
  return (
    <article
      draggable
      data-testid={`card-${c.id}`}
      onDragStart={(e) => {
        e.dataTransfer.setData(COMPANY_DRAG_TYPE, c.id);
        e.dataTransfer.effectAllowed = 'move';
      }}
      className="cursor-grab rounded-md border border-border bg-surface-elevated p-2 text-sm shadow-sm active:cursor-grabbing"
    >
      <GrowthLink to={`/companies/${c.id}`} className="block truncate font-medium text-primary hover:underline">
        {c.name}
      </GrowthLink>
      <p className="truncate text-xs text-text-secondary">
        {employeeText(c)} emp · {c.industry || MISSING}
      </p>
      <div className="mt-1">
        <FitBadge score={c.icpScore} withScore />
      </div>
      <p className="mt-1 flex justify-between gap-2 text-xs text-text-secondary">
        <span className="truncate">{contact?.name || PIPELINE_TEXT.noContact}</span>
        <span className="shrink-0">{relativeTime(c.lastActivityAt)}</span>
      </p>
      {(c.owner || c.nextFollowUpAt) && (
        <footer className="mt-1 flex justify-between gap-2 border-t border-border pt-1 text-xs text-text-secondary">
          <span className="truncate">{c.owner?.name || PIPELINE_TEXT.unassigned}</span>
          {c.nextFollowUpAt && (
            <span data-overdue={overdue || undefined} className={cn('shrink-0', overdue && 'font-medium text-warning')}>
              {PIPELINE_TEXT.followUp}
              {growthDate(c.nextFollowUpAt)}
            </span>
          )}
        </footer>
      )}
    </article>
  );
}
