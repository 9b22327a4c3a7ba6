// A cache of collaboration tickets: one is reused while it is young enough, a fresh one is asked for when told to.

export class TicketCache {
  private cached: { token: string; at: number } | null = null;

  constructor(
    private readonly fetchTicket: () => Promise<{ token: string }>,
    /** How long a ticket is reused. */
    private readonly reuseMs: number,
    private readonly now: () => number = Date.now,
  ) {}

  /** The cached ticket while it is young enough (unless `fresh`), else a new one; null when the server gives none. */
  async token(fresh = false): Promise<string | null> {
    if (!fresh && this.cached && this.now() - this.cached.at < this.reuseMs) return this.cached.token;
    try {
      const { token } = await this.fetchTicket();
      this.cached = { token, at: this.now() };
      return token;
    } catch {
      return null;
    }
  }

  /** Takes a ticket fetched elsewhere (with the rest of its answer) into the cache. */
  remember(token: string): void {
    this.cached = { token, at: this.now() };
  }
}
