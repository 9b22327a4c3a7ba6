import { type Body, HttpError } from './http.ts';

/**
 * Collects field problems of one request body and fails once with all of them,
 * phrased the way the client's error rules rewrite them ("email must be an email").
 */
export class Fields {
  private readonly problems: string[] = [];
  constructor(private readonly body: Body) {}

  text(name: string, options: { min?: number; max?: number; optional?: boolean; trim?: boolean } = {}): string {
    const value = this.body[name];
    const max = options.max ?? 1000;
    if (value === undefined || value === null || value === '') {
      if (!options.optional) this.problems.push(`${name} should not be empty`);
      return '';
    }
    if (typeof value !== 'string') {
      this.problems.push(`${name} must be a string`);
      return '';
    }
    const text = options.trim === false ? value : value.trim();
    if (!options.optional && text === '') this.problems.push(`${name} should not be empty`);
    else if (options.min && text.length < options.min) this.problems.push(`${name} must be longer than or equal to ${options.min} characters`);
    else if (text.length > max) this.problems.push(`${name} must be shorter than or equal to ${max} characters`);
    return text;
  }

  email(name = 'email'): string {
    const text = this.text(name, { max: 254 }).toLowerCase();
    if (text && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(text)) this.problems.push(`${name} must be an email`);
    return text;
  }

  password(name: string, min: number): string {
    return this.text(name, { min, max: 256, trim: false });
  }

  integer(name: string, options: { min?: number; max?: number; optional?: boolean } = {}): number {
    const value = this.body[name];
    if (value === undefined || value === null) {
      if (!options.optional) this.problems.push(`${name} should not be empty`);
      return 0;
    }
    if (typeof value !== 'number' || !Number.isSafeInteger(value)) {
      this.problems.push(`${name} must be an integer number`);
      return 0;
    }
    if (options.min !== undefined && value < options.min) this.problems.push(`${name} must not be less than ${options.min}`);
    if (options.max !== undefined && value > options.max) this.problems.push(`${name} must not be greater than ${options.max}`);
    return value;
  }

  boolean(name: string): boolean | undefined {
    const value = this.body[name];
    if (value === undefined) return undefined;
    if (typeof value !== 'boolean') {
      this.problems.push(`${name} must be a boolean value`);
      return undefined;
    }
    return value;
  }

  pattern(name: string, pattern: RegExp, what: string, optional = false): string {
    const text = this.text(name, { optional, max: 200 });
    if (text && !pattern.test(text)) this.problems.push(`${name} must be ${what}`);
    return text;
  }

  object(name: string): Record<string, unknown> | undefined {
    const value = this.body[name];
    if (value === undefined || value === null) return undefined;
    if (typeof value !== 'object' || Array.isArray(value)) {
      this.problems.push(`${name} must be an object`);
      return undefined;
    }
    return value as Record<string, unknown>;
  }

  array(name: string, options: { max?: number } = {}): unknown[] {
    const value = this.body[name];
    if (!Array.isArray(value)) {
      this.problems.push(`${name} must be an array`);
      return [];
    }
    if (options.max !== undefined && value.length > options.max) this.problems.push(`${name} must contain no more than ${options.max} elements`);
    return value;
  }

  problem(text: string): void {
    this.problems.push(text);
  }

  /** Throws the collected problems as one 400 answer. */
  check(): void {
    if (this.problems.length) throw new HttpError(400, this.problems.join(', '), 'VALIDATION_FAILED');
  }
}

export const ID_PATTERN = /^[a-z0-9-]{20,64}$/;
export const SHA256_PATTERN = /^[0-9a-f]{64}$/;
/** A media type as a Content-Type header carries it: type/subtype and optional parameters, no control characters. */
export const MEDIA_TYPE_PATTERN = /^[!#$%&'*+.^_`|~0-9A-Za-z-]{1,127}\/[!#$%&'*+.^_`|~0-9A-Za-z-]{1,127}([ \t]*;[ \t]*[!#$%&'*+.^_`|~0-9A-Za-z-]+=(?:[!#$%&'*+.^_`|~0-9A-Za-z-]+|"[^"\\\x00-\x1f\x7f]*"))*$/;
