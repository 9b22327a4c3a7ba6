/**
 * The info toast when callees cannot be reached: their display names joined
 * by ", " ("Someone" for one that cannot be named); "${n} people" when none of
 * several could be named, "That person" for one.
 */
export function unavailableText(names: ReadonlyArray<string | null>): string {
  const known = names.filter((name): name is string => Boolean(name));
  const several = names.length > 1;
  let who: string;
  if (known.length === 0) who = several ? `${names.length} people` : 'That person';
  else who = names.map((name) => name || 'Someone').join(', ');
  return `${who} ${several ? 'are' : 'is'} offline — the call couldn't be connected.`;
}
