#!/usr/bin/env python3
"""The lesson's data, as record.js made it for the page, has the shape that lesson/lesson.schema.json
says, a JSON Schema (Debian's python3-jsonschema checks it), which is named by its format and version;
and the schema holds the data to it: the same data with its places as positional tuples, of another
version, or with its run under another name, is refused.

usage: lesson_schema.py SCHEMA LESSON.json
"""
import copy
import json
import sys

import jsonschema


def main():
    schema_path, lesson_path = sys.argv[1:3]
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    with open(lesson_path, encoding="utf-8") as lesson_file:
        lesson = json.load(lesson_file)
    jsonschema.Draft202012Validator.check_schema(schema)
    named = f"{schema['properties']['format']['const']}-{schema['properties']['version']['const']}"
    if schema["$id"] != named:
        print(f"{schema_path} is named {schema['$id']}, where its format and version make it {named}")
        sys.exit(1)
    validator = jsonschema.Draft202012Validator(schema)
    errors = sorted(validator.iter_errors(lesson), key=lambda error: list(error.absolute_path))
    for error in errors[:5]:
        print(f"{lesson_path}: at {'/'.join(map(str, error.absolute_path)) or 'the top'}: {error.message}"[:300])
    if errors:
        sys.exit(1)

    positional = copy.deepcopy(lesson)
    positional["places"] = [[place["file"], place["line"], place["function"]] for place in positional["places"]]
    another = copy.deepcopy(lesson)
    another["version"] = lesson["version"] + 1
    unnamed = copy.deepcopy(lesson)
    unnamed["runs"] = {"another": unnamed["runs"].pop("run"), **unnamed["runs"]}
    for what, refused in (("positional places", positional), ("another version", another),
                          ("its run under another name", unnamed)):
        if validator.is_valid(refused):
            print(f"the schema takes the lesson with {what}")
            sys.exit(1)
    print(f"{lesson_path} has the shape of {schema_path}, version {lesson['version']}: "
          f"{len(lesson['places'])} places, runs {', '.join(lesson['runs'])}")


if __name__ == "__main__":
    main()
